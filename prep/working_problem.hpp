#pragma once
// The one problem the generator works on. It is reused for every problem of
// the file and never cleared: a value that is not asked again keeps what the
// previous problem, or the previous answer, left there. Arrays are indexed
// from 0 (layer 1 is index 0). All reals are single precision.

#include <array>
#include <cstdint>

#include "prep/capacities.hpp"
#include "prep/fixed_text.hpp"

namespace korvan::prep {

enum class LoadSource { typed = 1, aircraftFile = 2 };

struct WorkingProblem {
  FixedText<titleLength> title = blankText<titleLength>();

  std::array<float, layerCount> modulus{};
  std::array<float, layerCount>
      thickness{};  // the last layer's is asked on a change only, never saved
  std::array<float, layerCount> poissonRatio{};
  std::array<float, layerCount>
      slip{};  // slip of the interface under each layer; the 4th is always 1

  std::int32_t loadedAreaCount = 0;
  std::array<float, maxLoadedAreas> load{};
  std::array<float, maxLoadedAreas> radius{};
  std::array<float, maxLoadedAreas> x{};
  std::array<float, maxLoadedAreas> y{};

  std::int32_t positionCount = 0;
  std::array<std::int32_t, maxPositions> positionLayer{};
  std::array<float, maxPositions> positionX{};
  std::array<float, maxPositions> positionY{};
  std::array<float, maxPositions> positionZ{};

  LoadSource loadSource = LoadSource::typed;
};

}  // namespace korvan::prep
