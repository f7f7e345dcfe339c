// A synthetic hazard model of Indonesia, from which the demonstration grid that ships with the
// program is generated. It is a small set of idealised sources, traced from general geographic
// knowledge, with a simple attenuation: good for learning, testing and demonstration, and no
// substitute for the national hazard maps.
#pragma once

#include <string>
#include <string_view>

namespace kev {

// The plateaus: wide areas where the design values are these exactly.
inline constexpr double kDemoSsPlateau = 1.5;
inline constexpr double kDemoS1Plateau = 0.6;

// The long-period transition periods the model gives, in seconds.
inline constexpr double kDemoTlSteps[] = {4.0, 6.0, 8.0, 12.0, 16.0, 20.0};

// The six values of one grid node, unrounded.
struct DemoNodeValues {
    double PGA = 0.0; // g
    double Ss = 0.0;  // g
    double S1 = 0.0;  // g
    double CRs = 0.0;
    double CR1 = 0.0;
    double TL = 0.0; // s, one of kDemoTlSteps
};

// The values of the model at the node given in tenths of a degree (longitude east, latitude north
// positive). The model uses arithmetic and square roots only, so that every platform with IEEE
// doubles gives the same values bit for bit.
DemoNodeValues demoHazardAt(int lonTenths, int latTenths);

// The two grid text files "PGA-SS-S1.CSV" and "TL.CSV" for every node of the grid: a header line,
// then one line per node, longitude outermost, both ascending; coordinates with one decimal, the
// values of the first file with four decimals, TL as a whole number; CR LF line ends.
struct DemoGridText {
    std::string pga;
    std::string tl;
};
DemoGridText generateDemoGridText();

inline constexpr std::string_view kDemoPgaHeader = "LON,LAT,PGA,SS,S1,CRS,CR1";
inline constexpr std::string_view kDemoTlHeader = "LON,LAT,TL";

} // namespace kev
