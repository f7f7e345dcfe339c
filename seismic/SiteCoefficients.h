// Site coefficients: the factors that carry the bedrock hazard to the ground of a site class.
#pragma once

namespace kev {

// Short-period coefficient of class Kelas (1..5) at Ss, interpolated linearly in the SNI
// 1726:2019 table and held at its end values; 0 for any other class.
double Compute_Fa(int Kelas, double Ss);

// Long-period coefficient of class Kelas (1..5) at S1, likewise; 0 for any other class.
double Compute_Fv(int Kelas, double S1);

// Peak ground acceleration coefficient (ASCE 7-16 Table 11.8-1) of class Kelas (1..5) at PGA,
// interpolated linearly between 0.1 and 0.6 g and held outside; 1.0 for class 0 (all classes)
// and any other number.
double computeFPGA(int Kelas, double PGA);

} // namespace kev
