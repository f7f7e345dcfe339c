#include "location/Land.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace kev {

namespace {

using PointKey = std::pair<double, double>;

PointKey keyOf(const GeoPoint& p) {
    return {p.lon, p.lat};
}

bool inside(const GeoBox& box, const GeoPoint& p) {
    return p.lon >= box.west && p.lon <= box.east && p.lat >= box.south && p.lat <= box.north;
}

// The pieces joined where one ends at the point the next starts: first the chains that start
// where no piece ends, then the rings that remain.
std::vector<GeoPolyline> joinPieces(const std::vector<GeoPolyline>& pieces) {
    std::map<PointKey, std::size_t> startsAt;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i].empty())
            startsAt.emplace(keyOf(pieces[i].front()), i);
    std::vector<bool> followsAnother(pieces.size(), false);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].empty())
            continue;
        const auto next = startsAt.find(keyOf(pieces[i].back()));
        if (next != startsAt.end() && next->second != i)
            followsAnother[next->second] = true;
    }

    std::vector<bool> used(pieces.size(), false);
    const auto follow = [&](std::size_t first) {
        GeoPolyline chain = pieces[first];
        used[first] = true;
        for (;;) {
            const auto next = startsAt.find(keyOf(chain.back()));
            if (next == startsAt.end() || used[next->second])
                return chain;
            used[next->second] = true;
            const GeoPolyline& piece = pieces[next->second];
            chain.insert(chain.end(), piece.begin() + 1, piece.end());
        }
    };
    std::vector<GeoPolyline> chains;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!followsAnother[i] && !used[i] && !pieces[i].empty())
            chains.push_back(follow(i));
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (!used[i] && !pieces[i].empty())
            chains.push_back(follow(i));
    return chains;
}

// The edges of the box, in the clockwise order in which the walk along them goes.
enum class Edge { North, East, South, West };

struct EdgePoint {
    GeoPoint point;
    Edge edge = Edge::North;
};

// Where the segment from `outer`, outside the box, to `inner`, inside it, crosses the box's
// edge: the last point of the segment that is not yet inside, set exactly onto that edge.
EdgePoint edgeCrossing(const GeoBox& box, const GeoPoint& outer, const GeoPoint& inner) {
    const double dx = inner.lon - outer.lon;
    const double dy = inner.lat - outer.lat;
    double t = 0.0;
    Edge edge = Edge::North;
    // Each side's condition on the point at t, written p * t <= q; a side the segment comes in
    // through (p < 0) holds from t = q / p on.
    const auto enter = [&](double p, double q, Edge side) {
        if (p < 0.0 && q / p > t) {
            t = q / p;
            edge = side;
        }
    };
    enter(-dx, outer.lon - box.west, Edge::West);
    enter(dx, box.east - outer.lon, Edge::East);
    enter(-dy, outer.lat - box.south, Edge::South);
    enter(dy, box.north - outer.lat, Edge::North);
    GeoPoint at{outer.lon + t * dx, outer.lat + t * dy};
    switch (edge) {
    case Edge::West:
        at.lon = box.west;
        break;
    case Edge::East:
        at.lon = box.east;
        break;
    case Edge::South:
        at.lat = box.south;
        break;
    case Edge::North:
        at.lat = box.north;
        break;
    }
    return {at, edge};
}

// The distance along the box's edge from its north-west corner, clockwise, to a point on it.
double edgePosition(const GeoBox& box, const EdgePoint& at) {
    const double width = box.east - box.west;
    const double height = box.north - box.south;
    switch (at.edge) {
    case Edge::North:
        return at.point.lon - box.west;
    case Edge::East:
        return width + (box.north - at.point.lat);
    case Edge::South:
        return width + height + (box.east - at.point.lon);
    case Edge::West:
        break;
    }
    return 2 * width + height + (at.point.lat - box.south);
}

// A coast that comes into the box through its edge and leaves it again.
struct CutCoast {
    GeoPolyline points;  // from the edge to the edge
    double enters = 0.0; // edgePosition of the first point
    double leaves = 0.0; // edgePosition of the last point
    bool closed = false; // already part of a piece of land
};

// The chain cut to the box: from where it first comes in to where it last goes out. Nothing when
// an end of it lies inside the box, as a coast that stops there closes no land.
std::optional<CutCoast> cutToBox(const GeoBox& box, const GeoPolyline& chain) {
    const auto firstInside = std::find_if(chain.begin(), chain.end(),
                                          [&box](const GeoPoint& p) { return inside(box, p); });
    const auto lastInside = std::find_if(chain.rbegin(), chain.rend(),
                                         [&box](const GeoPoint& p) { return inside(box, p); });
    if (firstInside == chain.begin() || lastInside == chain.rbegin() || firstInside == chain.end())
        return std::nullopt;
    const EdgePoint in = edgeCrossing(box, *(firstInside - 1), *firstInside);
    const EdgePoint out = edgeCrossing(box, *(lastInside - 1), *lastInside);
    CutCoast cut;
    cut.points.push_back(in.point);
    cut.points.insert(cut.points.end(), firstInside, lastInside.base());
    cut.points.push_back(out.point);
    cut.enters = edgePosition(box, in);
    cut.leaves = edgePosition(box, out);
    return cut;
}

// The land on the right of the cut coasts: from where one leaves the box, clockwise along the
// edge (over the corners passed) to where the next one comes in, until the walk is back at the
// coast it started with.
std::vector<GeoPolyline> closeAlongEdge(const GeoBox& box, std::vector<CutCoast>& cuts) {
    const double width = box.east - box.west;
    const double height = box.north - box.south;
    const double perimeter = 2 * (width + height);
    const std::pair<double, GeoPoint> corners[] = {
        {0.0, {box.west, box.north}},
        {width, {box.east, box.north}},
        {width + height, {box.east, box.south}},
        {2 * width + height, {box.west, box.south}},
    };
    const auto ahead = [perimeter](double from, double to) {
        const double d = std::fmod(to - from, perimeter);
        return d < 0.0 ? d + perimeter : d;
    };

    std::vector<GeoPolyline> land;
    for (CutCoast& start : cuts) {
        if (start.closed)
            continue;
        start.closed = true;
        GeoPolyline ring = start.points;
        const CutCoast* at = &start;
        for (;;) {
            CutCoast* next = nullptr;
            double nearest = std::numeric_limits<double>::infinity();
            for (CutCoast& candidate : cuts) {
                if (candidate.closed && &candidate != &start)
                    continue;
                const double d = ahead(at->leaves, candidate.enters);
                if (d < nearest) {
                    nearest = d;
                    next = &candidate;
                }
            }
            std::vector<std::pair<double, GeoPoint>> passed;
            for (const auto& [position, corner] : corners) {
                const double d = ahead(at->leaves, position);
                if (d > 0.0 && d < nearest)
                    passed.emplace_back(d, corner);
            }
            std::sort(passed.begin(), passed.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& corner : passed)
                ring.push_back(corner.second);
            if (next == &start) {
                ring.push_back(ring.front());
                break;
            }
            next->closed = true;
            ring.insert(ring.end(), next->points.begin(), next->points.end());
            at = next;
        }
        land.push_back(std::move(ring));
    }
    return land;
}

} // namespace

LandShapes assembleLand(const Coastline& coast, const GeoBox& box) {
    LandShapes shapes;
    shapes.box = box;
    std::vector<CutCoast> cuts;
    for (GeoPolyline& chain : joinPieces(coast.lines)) {
        if (chain.size() >= 4 && chain.front() == chain.back()) {
            shapes.islands.push_back(std::move(chain));
        } else if (auto cut = cutToBox(box, chain)) {
            shapes.cutCoast.push_back(cut->points);
            cuts.push_back(std::move(*cut));
        } else {
            shapes.cutCoast.push_back(std::move(chain));
        }
    }
    shapes.cutLand = closeAlongEdge(box, cuts);
    return shapes;
}

bool liesOnLand(const LandShapes& land, GeoPoint point) {
    bool inside = false;
    for (const auto* rings : {&land.islands, &land.cutLand})
        for (const GeoPolyline& ring : *rings)
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                const GeoPoint& a = ring[i];
                const GeoPoint& b = ring[j];
                // A ray to the east crosses the side between a and b.
                if ((a.lat > point.lat) != (b.lat > point.lat) &&
                    point.lon < b.lon + (a.lon - b.lon) * (point.lat - b.lat) / (a.lat - b.lat))
                    inside = !inside;
            }
    return inside;
}

} // namespace kev
