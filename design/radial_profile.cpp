// One load's strains against the plan distance, and their sum over wheels.
#include "design/radial_profile.hpp"

#include <algorithm>
#include <cmath>

namespace korvan::design::detail {

RadialProfile::RadialProfile(double h, double alpha, double reach)
    : h_(h), alpha_(alpha), reach_(reach) {
  // The last distance is the reach itself (the analysis's steps in m
  // shorten as its farthest distance grows): the widening is lessened until
  // a whole number of spacings, three at least, ends there.
  const double spacings = std::max(3.0, std::ceil(std::asinh(alpha * reach / h) / alpha));
  if (reach / h <= spacings) {
    // Even spacing h would end there in fewer: spacings as even as sinh
    // allows.
    alpha_ = 1e-9;
    h_ = reach / spacings;
  } else {
    // The number of spacings to the reach falls as the widening grows.
    double more = 0, fewer = alpha;
    for (int i = 0; i < 60; ++i) {
      const double middle = 0.5 * (more + fewer);
      (std::asinh(middle * reach / h) / middle > spacings ? more : fewer) = middle;
    }
    alpha_ = fewer;
  }
  distances_.resize(static_cast<std::size_t>(spacings) + 1);
  for (std::size_t k = 0; k < distances_.size(); ++k) {
    distances_[k] = h_ / alpha_ * std::sinh(alpha_ * static_cast<double>(k));
  }
  sum_.assign(distances_.size(), 0.0);
  difference_.assign(distances_.size(), 0.0);
  vertical_.assign(distances_.size(), 0.0);
}

void RadialProfile::set(std::size_t k, double radial, double tangential, double vertical) {
  sum_[k] = radial + tangential;
  difference_[k] = radial - tangential;
  vertical_[k] = vertical;
}

RadialProfile::Stencil RadialProfile::stencilAt(double r) const {
  double u = std::asinh(alpha_ * r / h_) / alpha_;
  Stencil s;
  const long last = static_cast<long>(distances_.size()) - 1;
  // A distance that is not a number or lies far beyond the table comes only
  // from data the analysis refuses afterwards; it takes the last stencil
  // rather than a position no integer holds.
  if (!(u <= static_cast<double>(last + 4))) u = static_cast<double>(last);
  if (u < 2) {
    // Near the axis the profile is a smooth function of r^2, so of u^2:
    // the cubic in w = u^2 through the distances 0 to 3 (w = 0, 1, 4, 9)
    // is flat on the axis, where the largest strain of a wheel often is.
    const double w = u * u;
    for (std::size_t i = 0; i < 4; ++i) s.at[i] = i;
    s.weight[0] = (w - 1) * (w - 4) * (w - 9) / -36;
    s.weight[1] = w * (w - 4) * (w - 9) / 24;
    s.weight[2] = w * (w - 1) * (w - 9) / -60;
    s.weight[3] = w * (w - 1) * (w - 4) / 360;
    return s;
  }
  const long first = std::min(static_cast<long>(std::floor(u)) - 1, last - 3);
  const double t = u - static_cast<double>(first);
  for (long i = 0; i < 4; ++i) s.at[i] = static_cast<std::size_t>(first + i);
  // Lagrange's cubic through the distances first to first + 3.
  s.weight[0] = -(t - 1) * (t - 2) * (t - 3) / 6;
  s.weight[1] = t * (t - 2) * (t - 3) / 2;
  s.weight[2] = -t * (t - 1) * (t - 3) / 2;
  s.weight[3] = t * (t - 1) * (t - 2) / 6;
  return s;
}

void RadialProfile::addHorizontal(double dx, double dy, double scale, double eps[3]) const {
  const double r2 = dx * dx + dy * dy;
  const Stencil s = stencilAt(std::sqrt(r2));
  double sum = 0, difference = 0;
  for (int i = 0; i < 4; ++i) {
    sum += s.weight[i] * sum_[s.at[i]];
    difference += s.weight[i] * difference_[s.at[i]];
  }
  // eps_rr and eps_tt turned by the angle theta of (dx, dy): eps_x =
  // (sum + difference cos 2 theta) / 2, gamma_xy = difference sin 2 theta.
  // On the axis the difference is 0 and the direction does not matter.
  const double cos2 = r2 > 0 ? (dx * dx - dy * dy) / r2 : 1.0;
  const double sin2 = r2 > 0 ? 2 * dx * dy / r2 : 0.0;
  eps[0] += scale * 0.5 * (sum + difference * cos2);
  eps[1] += scale * 0.5 * (sum - difference * cos2);
  eps[2] += scale * difference * sin2;
}

double RadialProfile::vertical(double dx, double dy) const {
  const Stencil s = stencilAt(std::hypot(dx, dy));
  double v = 0;
  for (int i = 0; i < 4; ++i) v += s.weight[i] * vertical_[s.at[i]];
  return v;
}

}  // namespace korvan::design::detail
