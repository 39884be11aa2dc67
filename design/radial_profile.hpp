#pragma once
// The strains of one loaded area at one depth as functions of the plan
// distance, tabulated once and summed over the wheels of a gear.
//
// A circular load's strains at depth z are axisymmetric: at distance r
// the radial, tangential and vertical strains eps_rr(r), eps_tt(r) and
// eps_z(r). A gear's strains at a point are the sum over its wheels of
// those of each wheel, turned from the wheel's radial direction into x and
// y (the analysis sums the same way), so one analysis of one wheel at a
// row of distances gives the strains of the whole gear anywhere on the
// plan. Between the distances the profile is interpolated: the search
// walks on the interpolated strains and the values it reports are
// analysed at the point found.
//
// The distances r_k = (h / alpha) sinh(alpha k), k = 0, 1, ...: a spacing
// of h near the axis that widens with the distance, where the strains
// vary more slowly; cubic interpolation in k through the four nearest
// distances, and near the axis (k < 2) in k^2 through the first four (the
// profile is even in r: a smooth function of r^2).

#include <cstddef>
#include <vector>

namespace korvan::design::detail {

class RadialProfile {
 public:
  // The distances of a profile with spacing h near the axis that widens at
  // the rate alpha at most, the last of them at reach.
  RadialProfile(double h, double alpha, double reach);

  std::size_t size() const { return distances_.size(); }
  double distance(std::size_t k) const { return distances_[k]; }
  double reach() const { return reach_; }

  // The strains at distance(k) on the radius away from the load: eps_x,
  // eps_y and eps_z at (r, 0) of a load at (0, 0).
  void set(std::size_t k, double radial, double tangential, double vertical);

  // The plan strains at (dx, dy) from the load, times scale, added to
  // eps[0..2] (eps_x, eps_y, gamma_xy); dx and dy within reach().
  void addHorizontal(double dx, double dy, double scale, double eps[3]) const;
  // The vertical strain at (dx, dy) from the load.
  double vertical(double dx, double dy) const;

 private:
  struct Stencil {
    std::size_t at[4];
    double weight[4];
  };
  Stencil stencilAt(double r) const;

  double h_, alpha_, reach_;
  std::vector<double> distances_;
  // eps_rr + eps_tt, eps_rr - eps_tt and eps_z at each distance.
  std::vector<double> sum_, difference_, vertical_;
};

}  // namespace korvan::design::detail
