/*
 * Summarises samples by interpolated quantiles and formats them for the tables; empty input gives
 * NaN or "n/a", not a number.
 */
#include "statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vxbench {

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  // The rank may fall between two sorted samples: for {1, 2, 4, 8} and q = 0.75, pos is 2.25 and
  // the result 4 + (8 - 4) * 0.25 = 5. Clamping hi keeps q = 1 inside the list.
  double pos = q * (v.size() - 1);
  size_t lo = static_cast<size_t>(pos);
  size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (pos - lo);
}

double median(const std::vector<double>& v) { return quantile(v, 0.5); }

double spread(const std::vector<double>& v) { return (quantile(v, 0.75) - quantile(v, 0.25)) / 2; }

std::vector<double> difference(const std::vector<double>& a, const std::vector<double>& b) {
  return paired(a, b, [](double x, double y) { return x - y; });
}

std::vector<double> ratio(const std::vector<double>& a, const std::vector<double>& b) {
  return paired(a, b, [](double x, double y) { return x / y; });
}

std::string format(const char* format, double v) {
  if (std::isnan(v)) return "n/a";
  char buffer[64];
  snprintf(buffer, sizeof(buffer), format, v);
  return buffer;
}

std::string stat(const std::vector<double>& v, int digits, double scale) {
  if (v.empty()) return "n/a";
  char buffer[96];
  snprintf(buffer, sizeof(buffer), "%.*f ±%.*f", digits, median(v) * scale, digits, spread(v) * scale);
  return buffer;
}

}  // namespace vxbench
