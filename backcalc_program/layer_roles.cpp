/*
 * Turns the texts of the role options into one role per layer, checked against the structure, or
 * into a single fault message. The readers run in the order fixed, ties, bounds over one shared
 * Roles object, which holds the growing options, the layers already given a role and the first
 * fault. A reader returns at its first fault and those after it are skipped. Bounds come last
 * because they need to see which layers the other two have left free. Layers count from 1 in the
 * texts and messages, from 0 in the options.
 */
#include "backcalc_program/layer_roles.hpp"

#include <cmath>
#include <set>
#include <vector>

#include "backcalc_program/number_text.hpp"
#include "common/visible_text.hpp"

namespace korvan::backcalc {

namespace {

// Keeps empty items: "3,5" gives "3" and "5", "3," gives "3" and "". The readers refuse an empty
// item, so a stray comma is a fault.
std::vector<std::string> itemsOf(const std::string& text) {
  std::vector<std::string> items(1);
  for (const char c : text) {
    if (c == ',') {
      items.emplace_back();
    } else {
      items.back().push_back(c);
    }
  }
  return items;
}

class Roles {
 public:
  explicit Roles(const LayeredProblem& structure) : structure_(structure) {
    options_.layers.resize(structure.layers.size());
  }

  // A layer number from 1 to the structure's count, or the fault.
  std::optional<int> layer(std::string_view option, const std::string& item,
                           const std::string& text) {
    const std::optional<double> number = finiteNumber(text);
    const int count = static_cast<int>(structure_.layers.size());
    // The range is checked while the number is still a double, so the cast below cannot overflow;
    // 2.5 and 0 are refused, 3.0 passes as 3.
    if (!number || *number != std::floor(*number) || *number < 1 || *number > count) {
      fail(option, item, "a layer from 1 to " + std::to_string(count));
      return std::nullopt;
    }
    return static_cast<int>(*number) - 1;
  }

  void fail(std::string_view option, const std::string& item, const std::string& needs) {
    if (fault_) return;
    fault_ =
        "option \"--" + std::string(option) + "\": \"" + visibleText(item) + "\" needs " + needs;
  }

  bool failed() const { return fault_.has_value(); }
  const std::string& fault() const { return *fault_; }
  BackcalcOptions& options() { return options_; }
  const LayeredProblem& structure() const { return structure_; }

  // A second role for a layer that has one.
  bool taken(std::string_view option, const std::string& item, int layer) {
    // insert reports false for a layer already in the set, so a layer named twice in one option is
    // refused too.
    if (!given_.insert(layer).second) {
      fail(option, item,
           "a layer not given another role (layer " + std::to_string(layer + 1) + " has one)");
      return true;
    }
    return false;
  }

 private:
  const LayeredProblem& structure_;
  BackcalcOptions options_;
  std::optional<std::string> fault_;
  std::set<int> given_;
};

void readFixed(Roles& roles, const std::string& text) {
  for (const std::string& item : itemsOf(text)) {
    const std::optional<int> layer = roles.layer("fixed", item, item);
    if (!layer || roles.taken("fixed", item, *layer)) return;
    roles.options().layers[*layer].role = ModulusRole::fixed;
  }
}

void readTies(Roles& roles, const std::string& text) {
  for (const std::string& item : itemsOf(text)) {
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) return roles.fail("tie", item, "the form LAYER=LAYER");
    const std::optional<int> layer = roles.layer("tie", item, item.substr(0, equals));
    if (!layer) return;
    const std::optional<int> to = roles.layer("tie", item, item.substr(equals + 1));
    // Only the layer that takes the modulus is entered as given; its target may be free, fixed or
    // tied itself.
    if (!to || roles.taken("tie", item, *layer)) return;
    roles.options().layers[*layer].role = ModulusRole::tied;
    roles.options().layers[*layer].tiedTo = *to;
  }
  // A tie followed along its layers must reach a layer that is not tied.
  const std::vector<LayerModulus>& layers = roles.options().layers;
  // A walk without a ring meets each layer at most once, so as many steps as there are layers
  // prove a ring. With three layers and "2=3,3=2" the walk from layer 2 goes 3, 2, 3 and is still
  // on a tied layer.
  for (std::size_t start = 0; start < layers.size(); ++start) {
    int at = static_cast<int>(start);
    for (std::size_t steps = 0; layers[at].role == ModulusRole::tied; ++steps) {
      if (steps == layers.size()) {
        return roles.fail("tie", text,
                          "ties that end at a layer not tied (layer " + std::to_string(start + 1) +
                              " is tied round to itself)");
      }
      at = layers[at].tiedTo;
    }
  }
}

void readBounds(Roles& roles, const std::string& text) {
  const Units units = roles.structure().units;
  const std::string unit(unitName(Quantity::stress, units));
  for (const std::string& item : itemsOf(text)) {
    const std::size_t equals = item.find('=');
    // In "2=50:2000" the equals sign is at 1 and the colon at 4, so the low text is the 2
    // characters from 2 and the high text starts at 5.
    const std::size_t colon = item.find(':', equals == std::string::npos ? 0 : equals);
    if (equals == std::string::npos || colon == std::string::npos) {
      return roles.fail("bounds", item, "the form LAYER=LOW:HIGH");
    }
    const std::optional<int> layer = roles.layer("bounds", item, item.substr(0, equals));
    if (!layer) return;
    LayerModulus& role = roles.options().layers[*layer];
    if (role.role != ModulusRole::free) {
      return roles.fail("bounds", item,
                        "a free layer (layer " + std::to_string(*layer + 1) + " is fixed or tied)");
    }
    if (role.lower || role.upper) {
      return roles.fail("bounds", item, "a layer whose bounds are not given already");
    }
    const std::string low = item.substr(equals + 1, colon - equals - 1);
    const std::string high = item.substr(colon + 1);
    for (const std::string* bound : {&low, &high}) {
      if (bound->empty()) continue;
      const std::optional<double> value = finiteNumber(*bound);
      if (!value || !(*value > 0.0)) {
        return roles.fail("bounds", item, "bounds above 0 " + unit + ", or left out");
      }
      (bound == &low ? role.lower : role.upper) = *value;
    }
    const double seed = roles.structure().layers[*layer].modulus;
    // A bound may equal the seed. The negated comparisons also refuse a seed that is not a number.
    // With both bounds given, low <= seed <= high follows, so their order needs no check of its
    // own.
    if ((role.lower && !(*role.lower < seed || *role.lower == seed)) ||
        (role.upper && !(*role.upper > seed || *role.upper == seed))) {
      return roles.fail("bounds", item,
                        "bounds that hold the layer's modulus in the structure, its seed " +
                            shortestText(seed) + " " + unit);
    }
  }
}

}  // namespace

std::variant<BackcalcOptions, RoleFault> layerRoles(const RoleTexts& texts,
                                                    const LayeredProblem& structure) {
  Roles roles(structure);
  if (texts.fixed) readFixed(roles, *texts.fixed);
  if (!roles.failed() && texts.ties) readTies(roles, *texts.ties);
  if (!roles.failed() && texts.bounds) readBounds(roles, *texts.bounds);
  if (roles.failed()) return RoleFault{roles.fault()};
  bool anyFree = false;
  // Ties without a ring end at a layer that is not tied, so no free layer means that those ends
  // are all fixed.
  for (const LayerModulus& layer : roles.options().layers) {
    anyFree = anyFree || layer.role == ModulusRole::free;
  }
  if (!anyFree) {
    return RoleFault{"options \"--fixed\" and \"--tie\" leave no layer free to fit"};
  }
  return std::move(roles.options());
}

}  // namespace korvan::backcalc
