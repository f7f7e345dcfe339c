#include "DemoHazardModel.h"

#include "data/Format.h"
#include "data/HazardGrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace kev {

namespace {

struct LonLat {
    double lon;
    double lat;
};

enum class SourceKind {
    Megathrust, // the great subduction interfaces: the longest periods
    Trench,     // the smaller subduction and collision zones
    Crustal,    // faults in the upper plate
    Zone,       // broad zones of scattered, slight activity
};

// Traces of the sources, as longitude and latitude in degrees, traced from general geographic
// knowledge and simplified.

// Sunda megathrust off Sumatra, under the fore-arc islands from Simeulue to Enggano.
constexpr LonLat kSumatraMegathrust[] = {{93.8, 7.5},  {94.6, 5.0},   {95.8, 2.8},   {97.3, 1.0},
                                         {98.8, -1.2}, {100.3, -3.0}, {102.0, -5.0}, {104.0, -6.8}};
// Sunda megathrust from the Sunda Strait to Sumba, some 150 km off the south coast.
constexpr LonLat kJavaMegathrust[] = {{105.0, -8.0}, {106.5, -8.7}, {108.5, -9.2},
                                      {110.5, -9.4}, {112.5, -9.5}, {114.5, -9.6},
                                      {116.5, -9.7}, {118.5, -9.9}, {120.5, -10.0}};
// Timor trough, off the south coast of Timor, as far as the Tanimbar corner.
constexpr LonLat kTimorTrough[] = {{122.0, -10.2}, {124.0, -10.0}, {126.5, -9.3}, {128.5, -8.7}};
// The Banda arc from Tanimbar, curving north past the Kai Islands and west along the Seram trough.
constexpr LonLat kBandaArc[] = {{128.5, -8.7}, {130.5, -8.2}, {131.8, -7.0}, {132.3, -5.5},
                                {131.8, -4.5}, {130.5, -4.0}, {129.0, -3.6}, {127.8, -3.3}};
// The Sumatran fault along the volcanic arc, from Aceh to Bengkulu ...
constexpr LonLat kSumatranFault[] = {{95.3, 5.6},   {96.5, 4.4},   {97.6, 3.0},
                                     {98.6, 2.0},   {99.3, 0.9},   {100.3, -0.3},
                                     {101.0, -1.4}, {101.9, -2.6}, {102.8, -3.6}};
// ... and its quieter southern end, through Semangko Bay to the Sunda Strait.
constexpr LonLat kSemangkoSegment[] = {{102.8, -3.6}, {103.7, -4.6}, {104.6, -5.6}};
// Crustal faults of Java: Cimandiri and Baribis south-east of Jakarta, Lembang north of Bandung,
// the Baribis segment towards Cirebon, Semarang-Kendeng, and Opak by Yogyakarta.
constexpr LonLat kCimandiriBaribis[] = {{106.4, -7.0}, {107.3, -6.85}};
constexpr LonLat kLembang[] = {{107.45, -6.82}, {107.75, -6.80}};
constexpr LonLat kBaribisCirebon[] = {{107.9, -6.8}, {108.8, -6.9}};
constexpr LonLat kSemarangKendeng[] = {{110.5, -7.1}, {112.8, -7.3}};
constexpr LonLat kOpak[] = {{110.3, -7.75}, {110.5, -8.0}};
// Flores and Wetar back-arc thrusts, north of the Lesser Sunda Islands.
constexpr LonLat kFloresWetar[] = {{115.0, -7.6}, {116.5, -7.6},  {118.0, -7.55},
                                   {120.0, -7.5}, {121.5, -7.45}, {123.0, -7.4},
                                   {124.0, -7.4}, {126.0, -7.1},  {127.5, -7.0}};
// Sulawesi: Palu-Koro through Palu, Matano, the North Sulawesi trench off the northern arm, and
// Walanae east of Makassar.
constexpr LonLat kPaluKoro[] = {{119.85, 0.5}, {119.9, -0.9}, {120.1, -1.7}, {120.3, -2.5}};
constexpr LonLat kMatano[] = {{120.8, -2.4}, {121.5, -2.6}, {122.3, -3.0}};
constexpr LonLat kNorthSulawesiTrench[] = {{119.5, 1.5}, {121.0, 1.7}, {122.5, 1.8}, {124.0, 1.6}};
constexpr LonLat kWalanae[] = {{120.0, -3.8}, {120.1, -4.7}, {120.3, -5.6}};
// The Molucca Sea collision: its Sangihe side and its Halmahera side.
constexpr LonLat kSangiheThrust[] = {
    {125.3, 4.5}, {125.5, 3.0}, {126.0, 1.5}, {126.3, 0.0}, {126.6, -1.0}};
constexpr LonLat kHalmaheraThrust[] = {{126.8, 3.0}, {127.0, 1.5}, {127.2, 0.5}, {127.3, -0.5}};
// The Sorong fault, from the Banggai-Sula Islands to the Bird's Head.
constexpr LonLat kSorongFault[] = {
    {125.0, -1.8}, {126.5, -1.9}, {128.5, -1.5}, {130.0, -1.0}, {131.5, -0.7}};
// Papua: the New Guinea trench off the north coast, the Yapen fault, and the thrust belt along
// the southern side of the central highlands.
constexpr LonLat kNewGuineaTrench[] = {{134.5, 1.0},  {136.0, 0.3},  {137.5, -0.7},
                                       {139.0, -1.3}, {140.5, -2.0}, {142.0, -2.8}};
constexpr LonLat kYapenFault[] = {{135.0, -1.7}, {136.8, -1.9}, {138.0, -2.2}};
constexpr LonLat kHighlandsThrustBelt[] = {
    {134.0, -3.8}, {136.0, -4.2}, {138.0, -4.4}, {140.0, -4.8}, {141.5, -5.2}};
// Kalimantan: the Tarakan and Mangkalihat faults in the north-east, and the Meratus range with
// the Adang fault in the south-east, a zone of slight activity.
constexpr LonLat kTarakanMangkalihat[] = {{116.8, 4.2}, {117.6, 3.3}, {118.3, 2.2}, {119.0, 1.0}};
constexpr LonLat kMeratusAdang[] = {
    {114.9, -3.9}, {115.4, -3.0}, {115.9, -2.2}, {116.2, -1.9}, {117.4, -1.4}};

// A source: its trace and the values it gives there. Away from the trace a value falls as
// 1 / (1 + (d / width)^2), so a width is the distance at which the value has halved. The peaks are
// raw values, capped where they exceed the plateau (see `capped`).
struct Source {
    const char* name;
    SourceKind kind;
    double ssPeak;    // g
    double ssWidthKm; // km
    double s1Peak;    // g
    double s1WidthKm; // km
    std::span<const LonLat> trace;
};

// S1 falls off more slowly than Ss, and the subduction interfaces give more of it for their Ss
// (about 0.4 to 0.45) than the crustal faults do (about 0.35).
constexpr Source kSources[] = {
    // name, kind, Ss peak and width, S1 peak and width, trace
    {"Sunda megathrust, Sumatra", SourceKind::Megathrust, 2.7, 95, 1.2, 130, kSumatraMegathrust},
    {"Sunda megathrust, Java", SourceKind::Megathrust, 2.6, 85, 1.0, 100, kJavaMegathrust},
    {"Timor trough", SourceKind::Megathrust, 1.4, 80, 0.6, 130, kTimorTrough},
    {"Banda arc", SourceKind::Megathrust, 2.2, 80, 0.95, 130, kBandaArc},
    {"Sumatran fault", SourceKind::Crustal, 2.4, 85, 0.8, 130, kSumatranFault},
    {"Sumatran fault, Semangko", SourceKind::Crustal, 1.8, 85, 0.6, 130, kSemangkoSegment},
    {"Cimandiri-Baribis fault", SourceKind::Crustal, 1.5, 80, 0.55, 110, kCimandiriBaribis},
    {"Lembang fault", SourceKind::Crustal, 1.6, 20, 0.55, 45, kLembang},
    {"Baribis fault, Cirebon", SourceKind::Crustal, 1.1, 30, 0.4, 60, kBaribisCirebon},
    {"Semarang-Kendeng faults", SourceKind::Crustal, 0.85, 50, 0.34, 100, kSemarangKendeng},
    {"Opak fault", SourceKind::Crustal, 1.1, 20, 0.4, 45, kOpak},
    {"Flores and Wetar thrusts", SourceKind::Trench, 1.7, 60, 0.6, 100, kFloresWetar},
    {"Palu-Koro fault", SourceKind::Crustal, 2.2, 45, 0.8, 70, kPaluKoro},
    {"Matano fault", SourceKind::Crustal, 1.6, 35, 0.6, 60, kMatano},
    {"North Sulawesi trench", SourceKind::Trench, 2.0, 70, 0.9, 110, kNorthSulawesiTrench},
    {"Walanae fault", SourceKind::Crustal, 0.8, 70, 0.3, 110, kWalanae},
    {"Sangihe thrust", SourceKind::Trench, 2.6, 110, 1.0, 140, kSangiheThrust},
    {"Halmahera thrust", SourceKind::Trench, 1.8, 50, 0.75, 90, kHalmaheraThrust},
    {"Sorong fault", SourceKind::Crustal, 2.0, 50, 0.72, 80, kSorongFault},
    {"New Guinea trench", SourceKind::Trench, 2.6, 75, 1.15, 120, kNewGuineaTrench},
    {"Yapen fault", SourceKind::Crustal, 2.0, 45, 0.72, 70, kYapenFault},
    {"Papuan highlands thrusts", SourceKind::Crustal, 1.8, 50, 0.65, 80, kHighlandsThrustBelt},
    {"Tarakan-Mangkalihat faults", SourceKind::Crustal, 0.7, 45, 0.3, 90, kTarakanMangkalihat},
    {"Meratus-Adang zone", SourceKind::Zone, 0.3, 70, 0.18, 120, kMeratusAdang},
};

// Values everywhere at least, far from every source.
constexpr double kSsFloor = 0.09;
constexpr double kS1Floor = 0.055;

// Contributions combine as a soft maximum: the fourth root of the sum of their fourth powers and
// that of the floor. Two equal contributions give 19 % more than one.
double fourthPower(double x) {
    const double square = x * x;
    return square * square;
}

double softMaximum(double floor, double sumOfFourthPowers) {
    return std::sqrt(std::sqrt(fourthPower(floor) + sumOfFourthPowers));
}

// The raw value is capped to the plateau over a wide band; only above `coreStart` does it rise
// again, continuously, in the small cores next to the sources.
constexpr double kSsCoreStart = 2.5;
constexpr double kS1CoreStart = 1.05;

double capped(double raw, double plateau, double coreStart) {
    if (raw < plateau)
        return raw;
    if (raw <= coreStart)
        return plateau;
    return plateau + (raw - coreStart);
}

constexpr double kKmPerDegree = 111.195;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// cos by its series, exact to 1e-7 over the latitudes of the grid, and free of the rounding of any
// particular library.
double cosOfLatitude(double latDegrees) {
    const double x = latDegrees * kRadiansPerDegree;
    const double x2 = x * x;
    return 1.0 - x2 / 2.0 * (1.0 - x2 / 12.0 * (1.0 - x2 / 30.0));
}

// Distance in km from a point to a trace, on a local flat projection about the point.
double distanceKm(LonLat point, std::span<const LonLat> trace) {
    const double kx = kKmPerDegree * cosOfLatitude(point.lat);
    const double ky = kKmPerDegree;
    const auto project = [&](LonLat p) {
        return LonLat{(p.lon - point.lon) * kx, (p.lat - point.lat) * ky};
    };
    LonLat a = project(trace.front());
    double best = a.lon * a.lon + a.lat * a.lat;
    for (std::size_t i = 1; i < trace.size(); ++i) {
        const LonLat b = project(trace[i]);
        // The point is the origin; find the nearest point of the segment a-b to it.
        const double dx = b.lon - a.lon;
        const double dy = b.lat - a.lat;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0.0 ? -(a.lon * dx + a.lat * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double x = a.lon + t * dx;
        const double y = a.lat + t * dy;
        const double d2 = x * x + y * y;
        best = std::min(best, d2);
        a = b;
    }
    return std::sqrt(best);
}

double attenuation(double distance, double width) {
    const double x = distance / width;
    return 1.0 / (1.0 + x * x);
}

// TL right at a source of each kind, as an index into kDemoTlSteps; it drops one step every
// kTlStepKm away from the source.
int tlIndexAtSource(SourceKind kind) {
    switch (kind) {
    case SourceKind::Megathrust:
        return 5;
    case SourceKind::Trench:
        return 4;
    case SourceKind::Crustal:
        return 3;
    case SourceKind::Zone:
        return 2;
    }
    return 0;
}
constexpr double kTlStepKm = 160.0;

// A smooth periodic wave of period 1 between -1 and 1: 16 s^2 (1 - s)^2 on the fractional part,
// whose slope is 0 where the periods join.
double wave(double t) {
    const double s = t - std::floor(t);
    const double h = 4.0 * s * (1.0 - s);
    return 2.0 * h * h - 1.0;
}

} // namespace

DemoNodeValues demoHazardAt(int lonTenths, int latTenths) {
    const LonLat node{lonTenths / 10.0, latTenths / 10.0};
    double ssSum = 0.0;
    double s1Sum = 0.0;
    int tlIndex = 0;
    for (const Source& source : kSources) {
        const double d = distanceKm(node, source.trace);
        ssSum += fourthPower(source.ssPeak * attenuation(d, source.ssWidthKm));
        s1Sum += fourthPower(source.s1Peak * attenuation(d, source.s1WidthKm));
        const int steps = static_cast<int>(std::floor(d / kTlStepKm));
        tlIndex = std::max(tlIndex, tlIndexAtSource(source.kind) - steps);
    }

    DemoNodeValues v;
    v.Ss = capped(softMaximum(kSsFloor, ssSum), kDemoSsPlateau, kSsCoreStart);
    v.S1 = capped(softMaximum(kS1Floor, s1Sum), kDemoS1Plateau, kS1CoreStart);
    // PGA a little under half of Ss; the risk coefficients vary gently around their means.
    v.PGA = v.Ss * (0.43 + 0.025 * wave(node.lon / 6.3 + node.lat / 8.9));
    v.CRs = 0.95 + 0.05 * wave(node.lon / 7.7 - node.lat / 5.3) + 0.025 * wave(node.lat / 3.1);
    v.CR1 = 0.90 + 0.05 * wave(node.lon / 5.9 + node.lat / 6.7) + 0.025 * wave(node.lon / 2.3);
    v.TL = kDemoTlSteps[tlIndex];
    return v;
}

namespace {

// A coordinate in tenths of a degree with exactly one decimal, from the integer, so that no
// rounding of a double can touch it.
void appendTenths(std::string& out, int tenths) {
    if (tenths < 0)
        out += '-';
    const int magnitude = tenths < 0 ? -tenths : tenths;
    out += formatInt(magnitude / 10, 0);
    out += '.';
    out += static_cast<char>('0' + magnitude % 10);
}

constexpr std::string_view kLineEnd = "\r\n";

} // namespace

DemoGridText generateDemoGridText() {
    constexpr std::size_t kNodes = std::size_t{HazardGrid::kLonCount} * HazardGrid::kLatCount;
    DemoGridText text;
    text.pga.reserve(kNodes * 40);
    text.tl.reserve(kNodes * 16);
    text.pga.append(kDemoPgaHeader).append(kLineEnd);
    text.tl.append(kDemoTlHeader).append(kLineEnd);
    for (int lon = HazardGrid::kLonFirst; lon <= HazardGrid::kLonLast; ++lon) {
        for (int lat = HazardGrid::kLatFirst; lat <= HazardGrid::kLatLast; ++lat) {
            const DemoNodeValues v = demoHazardAt(lon, lat);
            std::string coordinates;
            appendTenths(coordinates, lon);
            coordinates += ',';
            appendTenths(coordinates, lat);

            text.pga += coordinates;
            for (double value : {v.PGA, v.Ss, v.S1, v.CRs, v.CR1})
                text.pga.append(",").append(formatFixed(value, 0, 4));
            text.pga += kLineEnd;

            text.tl += coordinates;
            text.tl.append(",").append(formatFixed(v.TL, 0, 0)).append(kLineEnd);
        }
    }
    return text;
}

} // namespace kev
