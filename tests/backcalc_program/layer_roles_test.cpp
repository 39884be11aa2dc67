// The layers' roles from --fixed, --tie and --bounds: what a good command
// line gives, and every role the structure does not allow refused in words
// that name the option and the value.

#include "backcalc_program/layer_roles.hpp"

#include <gtest/gtest.h>

namespace korvan::backcalc {
namespace {

// The moduli serve as the seeds that bounds must hold, so the cases below depend on 3000 for layer
// 1 and 300 for layer 2. SI units make the messages say MPa.
LayeredProblem fourLayers() {
  LayeredProblem structure;
  structure.units = Units::si;
  structure.layers = {{3000, .35, 150}, {300, .4, 250}, {150, .4, 300}, {60, .45, 0}};
  return structure;
}

// The three texts are --fixed, --tie and --bounds, in that order. One call gives all of them, so
// it also shows that they combine without disturbing each other.
TEST(LayerRoles, FixedTiedAndBoundedLayers) {
  const auto roles = layerRoles({"4", "3=2", "1=1000:8000,2=:900"}, fourLayers());
  // The message after the assertion is evaluated only when it fails, which matters because
  // std::get throws if the variant holds the options.
  ASSERT_TRUE(std::holds_alternative<BackcalcOptions>(roles)) << std::get<RoleFault>(roles).message;
  const std::vector<LayerModulus>& layers = std::get<BackcalcOptions>(roles).layers;
  ASSERT_EQ(layers.size(), 4u);
  EXPECT_EQ(layers[0].role, ModulusRole::free);
  EXPECT_EQ(layers[0].lower, 1000.0);
  EXPECT_EQ(layers[0].upper, 8000.0);
  EXPECT_EQ(layers[1].role, ModulusRole::free);
  // In "2=:900" the side left empty gives no lower bound at all, and not a bound of 0.
  EXPECT_FALSE(layers[1].lower);
  EXPECT_EQ(layers[1].upper, 900.0);
  EXPECT_EQ(layers[2].role, ModulusRole::tied);
  // The command line counts layers from 1 and tiedTo from 0, so "3=2" stores 1.
  EXPECT_EQ(layers[2].tiedTo, 1);
  EXPECT_EQ(layers[3].role, ModulusRole::fixed);
}

TEST(LayerRoles, NoOptionsLeaveEveryLayerFree) {
  const auto roles = layerRoles({}, fourLayers());
  ASSERT_TRUE(std::holds_alternative<BackcalcOptions>(roles));
  for (const LayerModulus& layer : std::get<BackcalcOptions>(roles).layers) {
    EXPECT_EQ(layer.role, ModulusRole::free);
    // This tests whether a bound is present, not its value: both are optionals.
    EXPECT_FALSE(layer.lower || layer.upper);
  }
}

// Empty braces stand for an option that was not given, so a case shows just the options it needs.
TEST(LayerRoles, RolesTheStructureDoesNotAllowAreRefused) {
  struct Case {
    RoleTexts texts;
    const char* fault;
  };
  // A fault quotes the single item, "3" out of "3,3", but a circle of ties quotes the whole text,
  // since no one item causes it: 2 leads to 3, 3 to 4 and 4 back to 2. Bounds fail when the seed
  // lies outside, as 300 does below 400. In the case "4=10:100" the seed 60 lies inside, so the
  // fixed role alone refuses it. In the last case 1 and 2 are fixed, 3 follows 1 and 4 follows 2,
  // which leaves nothing to fit.
  const Case cases[] = {
      {{"5", {}, {}}, "option \"--fixed\": \"5\" needs a layer from 1 to 4"},
      {{"0", {}, {}}, "option \"--fixed\": \"0\" needs a layer from 1 to 4"},
      {{"2.5", {}, {}}, "option \"--fixed\": \"2.5\" needs a layer from 1 to 4"},
      {{"3,3", {}, {}},
       "option \"--fixed\": \"3\" needs a layer not given another role (layer 3 has one)"},
      {{"3", "3=1", {}},
       "option \"--tie\": \"3=1\" needs a layer not given another role (layer 3 has one)"},
      {{{}, "2=3,3=4,4=2", {}},
       "option \"--tie\": \"2=3,3=4,4=2\" needs ties that end at a layer not tied (layer 2 is "
       "tied round to itself)"},
      {{{}, "2=2", {}},
       "option \"--tie\": \"2=2\" needs ties that end at a layer not tied (layer 2 is tied round "
       "to itself)"},
      {{{}, "2-3", {}}, "option \"--tie\": \"2-3\" needs the form LAYER=LAYER"},
      {{{}, {}, "2=400:900"},
       "option \"--bounds\": \"2=400:900\" needs bounds that hold the layer's modulus in the "
       "structure, its seed 300 MPa"},
      {{{}, {}, "1=:2000"},
       "option \"--bounds\": \"1=:2000\" needs bounds that hold the layer's modulus in the "
       "structure, its seed 3000 MPa"},
      {{{}, {}, "2=0:900"},
       "option \"--bounds\": \"2=0:900\" needs bounds above 0 MPa, or left out"},
      {{{}, {}, "2=x:900"},
       "option \"--bounds\": \"2=x:900\" needs bounds above 0 MPa, or left out"},
      {{{}, {}, "2=100"}, "option \"--bounds\": \"2=100\" needs the form LAYER=LOW:HIGH"},
      {{"4", {}, "4=10:100"},
       "option \"--bounds\": \"4=10:100\" needs a free layer (layer 4 is fixed or tied)"},
      {{{}, {}, "2=100:400,2=200:500"},
       "option \"--bounds\": \"2=200:500\" needs a layer whose bounds are not given already"},
      {{"1,2", "3=1,4=2", {}}, "options \"--fixed\" and \"--tie\" leave no layer free to fit"},
  };
  for (const Case& c : cases) {
    const auto roles = layerRoles(c.texts, fourLayers());
    ASSERT_TRUE(std::holds_alternative<RoleFault>(roles)) << c.fault;
    EXPECT_EQ(std::get<RoleFault>(roles).message, c.fault);
  }
}

}  // namespace
}  // namespace korvan::backcalc
