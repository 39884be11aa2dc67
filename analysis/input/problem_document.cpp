/*
 * Reads problem documents in JSON into LayeredProblems and writes them back. Reading measures the
 * nesting on the raw text, parses with a watch for duplicate keys, then walks the tree from the
 * document down to its values, carrying a JSON pointer along so that a refusal can name its place.
 * Each problem read is then put through toGeneralProblem, whose field paths are turned into
 * pointers of the document. The first failure of the walk is thrown as Refused, or as NotFinite
 * when writing, and becomes a DocumentFailure at the top; no part of the result is returned then.
 */
#include "analysis/input/problem_document.hpp"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "analysis/input/duplicate_keys.hpp"
#include "analysis/input/layered_conversion.hpp"
#include "common/byte_order_mark.hpp"

namespace korvan::input {

namespace {

using nlohmann::json;

// What a document fails by, thrown from deep in the reading to its top.
struct Refused {
  std::string pointer;
  const json* value;  // nullptr: the pointer names no value, or its value is not worth showing
  std::string reason;
};

// Does not return, which is why unitsAt and interfaceAt may end with it and no value.
[[noreturn]] void refuse(std::string pointer, const json* value, std::string reason) {
  throw Refused{std::move(pointer), value, std::move(reason)};
}

// A value as the message shows it: its JSON, cut short when long.
std::string valueText(const json& value) {
  // With replace, text that is not valid UTF-8 is written with a substitute character; the default
  // handler would throw.
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  constexpr std::size_t longest = 60;
  if (text.size() > longest) text = text.substr(0, longest) + "...";
  return text;
}

std::string listed(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// The object at pointer, whose keys must be among keys.
const json& objectAt(const json& value, const std::string& pointer, std::string_view what,
                     const std::vector<std::string_view>& keys) {
  if (!value.is_object()) refuse(pointer, &value, std::string(what) + " is a JSON object");
  for (const auto& [key, member] : value.items()) {
    bool known = false;
    for (const std::string_view name : keys) known = known || key == name;
    if (!known) {
      // The key is escaped for the pointer and shown as it is in the reason: a/b in the first
      // problem gives /problems/0/a~1b.
      refuse(
          pointer + "/" + pointerToken(key), nullptr,
          "unknown key \"" + key + "\": the keys of " + std::string(what) + " are " + listed(keys));
    }
  }
  return value;
}

// A member given as null is present and so found, and the readers then refuse it as not a number,
// array or string: "pressure": null is not the same as no pressure.
const json* memberOf(const json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

const json& required(const json& object, const std::string& pointer, std::string_view key,
                     std::string_view what) {
  const json* member = memberOf(object, key);
  if (member == nullptr) {
    // The pointer is that of the object, since a missing member has none.
    refuse(pointer, nullptr, std::string(what) + " has no \"" + std::string(key) + "\"");
  }
  return *member;
}

double numberAt(const json& value, const std::string& pointer) {
  // Whole numbers pass as well, so 4 and 4.0 read alike.
  if (!value.is_number()) refuse(pointer, &value, "a number is expected");
  const double number = value.get<double>();
  if (!std::isfinite(number)) refuse(pointer, &value, "the number is beyond any range");
  return number;
}

double requiredNumber(const json& object, const std::string& pointer, std::string_view key,
                      std::string_view what) {
  return numberAt(required(object, pointer, key, what), pointer + "/" + std::string(key));
}

// Gives 0 for a key left out; one that is present must still be a number.
double optionalNumber(const json& object, const std::string& pointer, std::string_view key) {
  const json* member = memberOf(object, key);
  return member == nullptr ? 0.0 : numberAt(*member, pointer + "/" + std::string(key));
}

const json& arrayAt(const json& value, const std::string& pointer) {
  if (!value.is_array()) refuse(pointer, &value, "an array is expected");
  return value;
}

Units unitsAt(const json& value, const std::string& pointer) {
  // The comparison is exact: "us" in small letters, or a value that is no string, falls through to
  // the refusal.
  if (value == "US") return Units::us;
  if (value == "SI") return Units::si;
  refuse(pointer, &value, "the units are \"US\" (lb, in, psi) or \"SI\" (kN, mm, MPa)");
}

std::string index(const std::string& pointer, std::size_t i) {
  return pointer + "/" + std::to_string(i);
}

Layer layerAt(const json& value, const std::string& pointer, bool last) {
  const json& object =
      objectAt(value, pointer, "a layer", {"modulus", "poisson_ratio", "thickness"});
  Layer layer;
  layer.modulus = requiredNumber(object, pointer, "modulus", "the layer");
  layer.poissonRatio = requiredNumber(object, pointer, "poisson_ratio", "the layer");
  // The last layer may not give a thickness, not even 0. In a structure of one layer that layer is
  // the last.
  if (last) {
    if (const json* thickness = memberOf(object, "thickness")) {
      refuse(pointer + "/thickness", thickness,
             "the last layer goes down without end: it has no thickness");
    }
  } else {
    layer.thickness = requiredNumber(object, pointer, "thickness", "a layer above the last");
  }
  return layer;
}

Interface interfaceAt(const json& value, const std::string& pointer) {
  const json& object =
      objectAt(value, pointer, "an interface", {"condition", "slip_value", "stiffness"});
  const json& condition = required(object, pointer, "condition", "the interface");
  const std::string conditionPointer = pointer + "/condition";
  const json* slip = memberOf(object, "slip_value");
  const json* stiffness = memberOf(object, "stiffness");
  // Refuses a member that the stated condition does not use, instead of dropping it silently.
  const auto without = [&](const json* member, const char* key, const char* owner) {
    if (member != nullptr) {
      refuse(pointer + "/" + key, member,
             std::string("\"") + key + "\" belongs to an interface of condition \"" + owner + "\"");
    }
  };
  if (condition == "bonded" || condition == "full_slip") {
    without(slip, "slip_value", "partial_slip");
    without(stiffness, "stiffness", "spring");
    return condition == "bonded" ? Interface::bonded() : Interface::fullSlip();
  }
  if (condition == "partial_slip") {
    without(stiffness, "stiffness", "spring");
    return Interface::partialSlip(requiredNumber(object, pointer, "slip_value", "the interface"));
  }
  if (condition == "spring") {
    without(slip, "slip_value", "partial_slip");
    return Interface::spring(requiredNumber(object, pointer, "stiffness", "the interface"));
  }
  // Stray members are not looked at before the condition is known, so a wrong condition is
  // reported first.
  refuse(conditionPointer, &condition,
         "the condition is \"bonded\", \"partial_slip\", \"full_slip\" or \"spring\"");
}

LoadedArea loadAt(const json& value, const std::string& pointer) {
  const json& object = objectAt(value, pointer, "a load", {"load", "pressure", "radius", "x", "y"});
  const json* load = memberOf(object, "load");
  const json* pressure = memberOf(object, "pressure");
  // True when both are missing or both are given. A member counts as given by its presence, so a
  // load of 0 beside a pressure is refused here, though checkLoadedArea would let it pass.
  if ((load == nullptr) == (pressure == nullptr)) {
    refuse(pointer, nullptr, "a load gives either \"load\" or \"pressure\"");
  }
  const double radius = requiredNumber(object, pointer, "radius", "the load");
  const double x = optionalNumber(object, pointer, "x");
  const double y = optionalNumber(object, pointer, "y");
  if (pressure != nullptr) {
    return LoadedArea::withPressure(numberAt(*pressure, pointer + "/pressure"), radius, x, y);
  }
  return LoadedArea::withLoad(numberAt(*load, pointer + "/load"), radius, x, y);
}

Position positionAt(const json& value, const std::string& pointer) {
  const json& object = objectAt(value, pointer, "a position", {"x", "y", "z", "layer"});
  Position position;
  position.x = optionalNumber(object, pointer, "x");
  position.y = optionalNumber(object, pointer, "y");
  position.z = requiredNumber(object, pointer, "z", "the position");
  if (const json* layer = memberOf(object, "layer")) {
    // 2.0 is a number but not an integer to the parser, and is refused.
    if (!layer->is_number_integer())
      refuse(pointer + "/layer", layer, "a whole number is expected");
    // A number too large for 64 signed bits wraps to a negative one: 18446744073709551615 becomes
    // -1 and fails the test for less than 1. Whether the structure has so many layers is left to
    // toGeneralProblem.
    const auto number = layer->get<std::int64_t>();
    // Beyond any structure's layers: refused here, before it could wrap.
    if (number < 1 || number > Limits::maxLayers) {
      refuse(pointer + "/layer", layer,
             "the layer is 1 to the number of layers (at most " +
                 std::to_string(Limits::maxLayers) + ")");
    }
    position.layer = static_cast<int>(number);
  }
  return position;
}

// The pointer of a field path of input::toGeneralProblem's refusals
// ("layers[1].poissonRatio" to "/layers/1/poisson_ratio").
std::string pointerOfField(const std::string& field) {
  static const std::map<std::string, std::string> keys{{"loadedAreas", "loads"},
                                                       {"poissonRatio", "poisson_ratio"},
                                                       {"slipValue", "slip_value"},
                                                       {"springStiffness", "stiffness"}};
  std::string pointer;
  std::string name;
  // Closes the name gathered so far. For layers[1].poissonRatio the [ adds /layers, the ] adds /1,
  // the dot finds the name empty and adds nothing, and the end of the text adds /poisson_ratio.
  // Names without an entry in keys go over unchanged.
  const auto flush = [&] {
    if (name.empty()) return;
    const auto found = keys.find(name);
    pointer += "/" + (found == keys.end() ? name : found->second);
    name.clear();
  };
  for (const char c : field) {
    if (c == '.' || c == '[' || c == ']') {
      flush();
    } else {
      name += c;
    }
  }
  flush();
  return pointer;
}

// The pointer cut back to the deepest value that it reaches in the
// document (a position that names no layer: the position).
std::string deepestPointer(const json& document, std::string pointer) {
  // Cuts one step at a time from the end. If the position at index 2 names no layer,
  // /problems/0/positions/2/layer becomes /problems/0/positions/2. The empty pointer, which is the
  // whole document, ends the loop at the latest.
  while (!pointer.empty() && !document.contains(json::json_pointer(pointer))) {
    pointer.erase(pointer.rfind('/'));
  }
  return pointer;
}

LayeredProblem problemAt(const json& document, const json& value, const std::string& pointer,
                         Units documentUnits) {
  const json& object = objectAt(value, pointer, "a problem",
                                {"title", "units", "layers", "interfaces", "loads", "positions"});
  LayeredProblem problem;
  problem.units = documentUnits;
  // A problem's own units go before the document's.
  if (const json* units = memberOf(object, "units")) {
    problem.units = unitsAt(*units, pointer + "/units");
  }
  if (const json* title = memberOf(object, "title")) {
    if (!title->is_string()) refuse(pointer + "/title", title, "a string is expected");
    problem.title = title->get<std::string>();
  }
  const std::string layersPointer = pointer + "/layers";
  const json& layers = arrayAt(required(object, pointer, "layers", "the problem"), layersPointer);
  // Counted before a layer is read, so a list of the wrong length is refused for its length and
  // not for a value in one of its layers.
  if (layers.empty() || layers.size() > static_cast<std::size_t>(Limits::maxLayers)) {
    refuse(layersPointer, nullptr,
           "a structure has 1 to " + std::to_string(Limits::maxLayers) + " layers, not " +
               std::to_string(layers.size()));
  }
  for (std::size_t k = 0; k < layers.size(); ++k) {
    problem.layers.push_back(layerAt(layers[k], index(layersPointer, k), k + 1 == layers.size()));
  }
  const auto eachOf = [&](const char* key, auto read) {
    const json* list = memberOf(object, key);
    // A list left out reads the same as an empty one.
    if (list == nullptr) return;
    const std::string listPointer = pointer + "/" + key;
    const json& items = arrayAt(*list, listPointer);
    for (std::size_t i = 0; i < items.size(); ++i) read(items[i], index(listPointer, i));
  };
  eachOf("interfaces", [&](const json& item, const std::string& at) {
    problem.interfaces.push_back(interfaceAt(item, at));
  });
  eachOf("loads", [&](const json& item, const std::string& at) {
    problem.loadedAreas.push_back(loadAt(item, at));
  });
  eachOf("positions", [&](const json& item, const std::string& at) {
    problem.positions.push_back(positionAt(item, at));
  });

  // Filled for the sake of the refusal and then dropped; the problem goes back in the units it was
  // written in.
  GeneralProblem checked;
  if (const std::optional<InputRefusal> refusal = toGeneralProblem(problem, checked)) {
    const std::string at = deepestPointer(document, pointer + pointerOfField(refusal->field));
    // The lookup cannot fail here, because deepestPointer returns a pointer that the document
    // contains.
    refuse(at, &document.at(json::json_pointer(at)), refusal->message);
  }
  return problem;
}

// Puts together name, pointer, value and reason, leaving out an empty pointer and a missing value.
// Units of "UK" in a document f.json give: problem document "f.json", /units: "UK": and then the
// reason.
std::string messageOf(const std::string& name, const Refused& refused) {
  std::string message = "problem document \"";
  message.append(name).append("\"");
  if (!refused.pointer.empty()) message.append(", ").append(refused.pointer);
  message.append(":");
  if (refused.value != nullptr) message.append(" ").append(valueText(*refused.value)).append(":");
  message.append(" ").append(refused.reason);
  return message;
}

// A problem document nests five levels deep; far deeper nesting is no
// document, and the recursion of writing or freeing it would exhaust the
// stack.
constexpr int deepestNesting = 64;

// The offset of the bracket that opens a level beyond deepestNesting, or
// nullopt. Brackets inside strings do not count.
std::optional<std::size_t> tooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Steps over the escaped character, so that an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The 65th level open at once is the first refused: 65 brackets in a row return offset 64,
      // which the message gives as byte 65.
      if (++depth > deepestNesting) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace

bool looksLikeProblemDocument(std::string_view start) {
  // Blanks and a byte order mark are passed over and the first character left decides; an empty or
  // blank text is no document.
  start = withoutByteOrderMark(start);
  const std::size_t first = start.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && start[first] == '{';
}

std::variant<std::vector<LayeredProblem>, DocumentFailure> parseProblemDocument(
    std::string_view contents, const std::string& name) {
  const std::string start = "problem document \"" + name + "\": ";
  if (const std::optional<std::size_t> at = tooDeep(contents)) {
    return DocumentFailure{"", start + "nested deeper than " + std::to_string(deepestNesting) +
                                   " arrays and objects at byte " + std::to_string(*at + 1)};
  }
  // Declared outside the try below, because Refused carries a pointer into it and the handler
  // still reads the value for the message.
  json document;
  DuplicateKeyFinder duplicates;
  try {
    document = json::parse(contents, [&duplicates](int, json::parse_event_t event, json& parsed) {
      return duplicates.take(event, parsed);
    });
  } catch (const json::exception& error) {
    std::string what = error.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    const std::size_t text = what.find("] ");
    if (text != std::string::npos) what.erase(0, text + 2);
    return DocumentFailure{"", start + "not valid JSON: " + what};
  }
  // Comes before the rest is judged, since the document has kept just the last value of the key.
  // The value shown is the finder's own copy of the second one; with three appearances the
  // document holds another.
  if (const std::optional<DuplicateKey>& twice = duplicates.found()) {
    const Refused refused{twice->pointer, &twice->value,
                          "duplicate key \"" + twice->key + "\": a key is given once in an object"};
    return DocumentFailure{refused.pointer, messageOf(name, refused)};
  }
  try {
    // Unknown keys are refused first, so a document of another kind may fail by one of its keys
    // before its format is compared.
    const json& top =
        objectAt(document, "", "a problem document", {"format", "version", "units", "problems"});
    const json& format = required(top, "", "format", "the document");
    if (format != problemDocumentFormat) {
      refuse(
          "/format", &format,
          "not a problem document: its format is \"" + std::string(problemDocumentFormat) + "\"");
    }
    const json& version = required(top, "", "version", "the document");
    if (version != problemDocumentVersion) {
      refuse("/version", &version,
             "the schema version " + std::to_string(problemDocumentVersion) +
                 " is the one that this korvan reads");
    }
    const Units units = unitsAt(required(top, "", "units", "the document"), "/units");
    const json& problems = arrayAt(required(top, "", "problems", "the document"), "/problems");
    if (problems.empty()) refuse("/problems", nullptr, "the document holds no problem");
    std::vector<LayeredProblem> read;
    for (std::size_t i = 0; i < problems.size(); ++i) {
      // Gets the whole document as well, since the refusals of toGeneralProblem are looked up in
      // it by full pointer.
      read.push_back(problemAt(document, problems[i], index("/problems", i), units));
    }
    return read;
  } catch (const Refused& refused) {
    return DocumentFailure{refused.pointer, messageOf(name, refused)};
  }
}

namespace {

using Written = nlohmann::ordered_json;

// A value written, or the field path of one that is not finite.
struct NotFinite {
  std::string field;
};

Written finite(double value, const std::string& field) {
  // JSON has no infinity or NaN, and the library would write null in their place, which numberAt
  // refuses.
  if (!std::isfinite(value)) throw NotFinite{field};
  return value;
}

Written interfaceJson(const Interface& interface, const std::string& field) {
  // Writes the members that belong to the condition and no others, since interfaceAt would refuse
  // them. A slip value that is not finite thus does not matter at a bonded interface.
  switch (interface.condition) {
    case InterfaceCondition::partialSlip:
      return {{"condition", "partial_slip"},
              {"slip_value", finite(interface.slipValue, field + ".slipValue")}};
    case InterfaceCondition::fullSlip:
      return {{"condition", "full_slip"}};
    case InterfaceCondition::spring:
      return {{"condition", "spring"},
              {"stiffness", finite(interface.springStiffness, field + ".springStiffness")}};
    case InterfaceCondition::bonded:
      break;
  }
  return {{"condition", "bonded"}};
}

Written problemJson(const LayeredProblem& problem, Units documentUnits, const std::string& field) {
  Written object;
  object["title"] = problem.title;
  // Written where they differ from the document's; problemAt falls back on those when the key is
  // missing.
  if (problem.units != documentUnits) object["units"] = std::string(unitsName(problem.units));
  Written layers = Written::array();
  for (std::size_t k = 0; k < problem.layers.size(); ++k) {
    const Layer& layer = problem.layers[k];
    const std::string at = field + ".layers[" + std::to_string(k) + "]";
    Written written{{"modulus", finite(layer.modulus, at + ".modulus")},
                    {"poisson_ratio", finite(layer.poissonRatio, at + ".poissonRatio")}};
    // The last layer's thickness is neither written nor tested: layerAt refuses one there.
    if (k + 1 < problem.layers.size()) {
      written["thickness"] = finite(layer.thickness, at + ".thickness");
    }
    layers.push_back(std::move(written));
  }
  object["layers"] = std::move(layers);
  if (!problem.interfaces.empty()) {
    Written interfaces = Written::array();
    for (std::size_t k = 0; k < problem.interfaces.size(); ++k) {
      interfaces.push_back(
          interfaceJson(problem.interfaces[k], field + ".interfaces[" + std::to_string(k) + "]"));
    }
    object["interfaces"] = std::move(interfaces);
  }
  Written loads = Written::array();
  for (std::size_t j = 0; j < problem.loadedAreas.size(); ++j) {
    const LoadedArea& area = problem.loadedAreas[j];
    const std::string at = field + ".loadedAreas[" + std::to_string(j) + "]";
    Written written;
    // One of the two is written, as loadAt demands; the pressure goes first where there is one.
    if (area.pressure) {
      written["pressure"] = finite(*area.pressure, at + ".pressure");
    } else {
      written["load"] = finite(area.load, at + ".load");
    }
    written["radius"] = finite(area.radius, at + ".radius");
    written["x"] = finite(area.x, at + ".x");
    written["y"] = finite(area.y, at + ".y");
    loads.push_back(std::move(written));
  }
  object["loads"] = std::move(loads);
  Written positions = Written::array();
  for (std::size_t i = 0; i < problem.positions.size(); ++i) {
    const Position& position = problem.positions[i];
    const std::string at = field + ".positions[" + std::to_string(i) + "]";
    Written written{{"x", finite(position.x, at + ".x")},
                    {"y", finite(position.y, at + ".y")},
                    {"z", finite(position.z, at + ".z")}};
    // A layer not named stays out, so that the problem read back names none either.
    if (position.layer) written["layer"] = *position.layer;
    positions.push_back(std::move(written));
  }
  object["positions"] = std::move(positions);
  return object;
}

}  // namespace

std::variant<std::string, DocumentFailure> formatProblemDocument(
    const std::vector<LayeredProblem>& problems) {
  // The first problem sets the units of the document. For problems in SI, SI and US the third
  // alone carries units of its own.
  const Units units = problems.empty() ? Units::us : problems.front().units;
  // An ordered_json keeps its keys as they are put in, so format, version and units stand ahead of
  // the problems.
  Written document{{"format", problemDocumentFormat},
                   {"version", problemDocumentVersion},
                   {"units", std::string(unitsName(units))}};
  Written list = Written::array();
  try {
    for (std::size_t i = 0; i < problems.size(); ++i) {
      list.push_back(problemJson(problems[i], units, "problems[" + std::to_string(i) + "]"));
    }
  } catch (const NotFinite& notFinite) {
    return DocumentFailure{
        notFinite.field,
        "THE VALUE " + notFinite.field + " IS NOT A FINITE NUMBER: A DOCUMENT CANNOT HOLD IT"};
  }
  document["problems"] = std::move(list);
  // As in valueText, replace keeps a title that is not valid UTF-8 from throwing.
  return document.dump(2, ' ', false, Written::error_handler_t::replace) + "\n";
}

}  // namespace korvan::input
