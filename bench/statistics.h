// The driver's statistics: medians, spreads and ratios taken side by side.
#pragma once

#include <string>
#include <vector>

namespace vxbench {

double quantile(std::vector<double> v, double q);  // NaN when empty
double median(const std::vector<double>& v);
// Half the interquartile range: the spread printed after "±".
double spread(const std::vector<double>& v);

// Element-wise combination of paired samples (the same round of the same
// process), so that each ratio is taken side by side.
template <typename F>
std::vector<double> paired(const std::vector<double>& a, const std::vector<double>& b, F f) {
  std::vector<double> out;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) out.push_back(f(a[i], b[i]));
  return out;
}
std::vector<double> difference(const std::vector<double>& a, const std::vector<double>& b);  // a - b
std::vector<double> ratio(const std::vector<double>& a, const std::vector<double>& b);       // a / b

// One value with printf's `format` ("n/a" for NaN).
std::string format(const char* format, double v);
// "median ±spread" with `digits` after the point, each times `scale`.
std::string stat(const std::vector<double>& v, int digits, double scale = 1);

}  // namespace vxbench
