#pragma once
// The motion x'' = -k2 x over a length h, for any sign of k2: the cosine-like
// and sine-like solutions and the particular solution of x'' = -k2 x + 1.
namespace zv {

struct FocusingPlane {
  double C = 1.0;  // cos(K h), cosh, or 1
  double S = 0.0;  // sin(K h) / K, sinh / K, or h  [mm]
  double D = 0.0;  // (1 - C) / k2, or h^2 / 2 when k2 = 0  [mm^2]
};

// k2 in 1/mm^2, h in mm (signed).
FocusingPlane focusingPlane(double k2, double h);

}  // namespace zv
