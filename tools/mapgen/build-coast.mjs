// Writes the coastline file of the hazard maps from a TopoJSON file of land polygons (world-atlas's
// land-10m.json: Natural Earth 1:10m land, public domain).
// Usage: node build-coast.mjs LAND_TOPOJSON OUT_FILE
//
// Every arc of the land topology is a piece of coastline: the land polygons are merged, so no arc
// separates two pieces of land inside the box. The arcs are cut to the hazard grid box widened by
// half a degree, rounded to thousandths of a degree, and written in arc order, so the same input
// gives the same bytes. The file, read by location/Coastline.cpp:
//   lines starting with "#" are comments;
//   "KEVCOAST 1 <polylines> <points>" comes first;
//   then one polyline a line: the first point as longitude and latitude in thousandths of a degree,
//   then the step to each next point, likewise; integers separated by single blanks.
// A long arc is split into pieces of at most kMaxPoints points that share their joining point.

import fs from 'node:fs';

const [landFile, outFile] = process.argv.slice(2);
if (!landFile || !outFile) {
    console.error('usage: node build-coast.mjs LAND_TOPOJSON OUT_FILE');
    process.exit(2);
}

// The grid box, 94..142 E and 12 S..8 N, widened so that lines run out past the map frame.
const kBox = { west: 93.5, east: 142.5, south: -12.5, north: 8.5 };
const kMaxPoints = 80;

const topology = JSON.parse(fs.readFileSync(landFile, 'utf8'));
if (topology.type !== 'Topology' || !topology.transform || !topology.objects.land) {
    console.error(`${landFile}: not a quantized land topology`);
    process.exit(1);
}
const [scaleX, scaleY] = topology.transform.scale;
const [shiftX, shiftY] = topology.transform.translate;

// The arcs that the land geometries use, each once, in index order.
const used = new Set();
const collectArcs = (arcs) => {
    for (const item of arcs) {
        if (Array.isArray(item))
            collectArcs(item);
        else
            used.add(item < 0 ? ~item : item);
    }
};
const land = topology.objects.land;
for (const geometry of land.type === 'GeometryCollection' ? land.geometries : [land])
    collectArcs(geometry.arcs);
const arcIndices = [...used].sort((a, b) => a - b);

// Decodes one arc: quantized positions, each a step from the one before.
const decodeArc = (arc) => {
    let x = 0;
    let y = 0;
    return arc.map(([dx, dy]) => {
        x += dx;
        y += dy;
        return [x * scaleX + shiftX, y * scaleY + shiftY];
    });
};

const inside = ([lon, lat]) =>
    lon >= kBox.west && lon <= kBox.east && lat >= kBox.south && lat <= kBox.north;
const thousandths = ([lon, lat]) => [Math.round(lon * 1000), Math.round(lat * 1000)];

// The runs of an arc inside the box, each with the first point outside on either side, so that
// a line crossing the box edge reaches it; rounded, with repeated points dropped.
const runsInBox = (points) => {
    const runs = [];
    let run = null;
    points.forEach((point, i) => {
        if (inside(point)) {
            if (!run) {
                run = i > 0 ? [points[i - 1]] : [];
                runs.push(run);
            }
            run.push(point);
        } else if (run) {
            run.push(point);
            run = null;
        }
    });
    return runs
        .map((r) => {
            const rounded = [];
            for (const p of r.map(thousandths)) {
                const last = rounded[rounded.length - 1];
                if (!last || last[0] !== p[0] || last[1] !== p[1])
                    rounded.push(p);
            }
            return rounded;
        })
        .filter((r) => r.length >= 2);
};

const polylines = [];
for (const index of arcIndices) {
    for (const run of runsInBox(decodeArc(topology.arcs[index]))) {
        for (let start = 0; start < run.length - 1; start += kMaxPoints - 1)
            polylines.push(run.slice(start, start + kMaxPoints));
    }
}

const pointCount = polylines.reduce((n, line) => n + line.length, 0);
const body = polylines.map((line) => {
    const numbers = [line[0][0], line[0][1]];
    for (let i = 1; i < line.length; ++i)
        numbers.push(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1]);
    return numbers.join(' ');
});
const text = [
    '# Coastlines over the hazard grid box (93.5 to 142.5 E, 12.5 S to 8.5 N) for the maps of',
    '# tools/mapgen. Made by tools/mapgen/build-coast.sh from Natural Earth 1:10m land (public',
    '# domain), as the npm package world-atlas 2.0.2 gives it (land-10m.json).',
    '# Each line after the count line is one polyline: the first point as longitude and latitude',
    '# in thousandths of a degree, then the step to each next point.',
    `KEVCOAST 1 ${polylines.length} ${pointCount}`,
    ...body,
    '',
].join('\n');

const temp = `${outFile}.tmp`;
fs.writeFileSync(temp, text);
fs.renameSync(temp, outFile);
console.log(`${outFile}: ${polylines.length} polylines, ${pointCount} points, ` +
    `${text.length} bytes`);
