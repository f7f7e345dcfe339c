// The offline map of the "Lokasi" sheet. Everything it draws comes with the program: the land of
// the coastline file, the named places and the hazard field of the grid the program computes
// with, all in data.js, which the program writes from what it has loaded. OpenStreetMap tiles
// are an optional base layer for when the network answers.
//
// Contract with the window, as on the program's other map page: a click stores the point in the
// hidden inputs "LatValue" and "LngValue" and logs "kev:update-commands", on which the window
// reads them; a double click logs "kev:calculate" as well, on which it also runs the
// calculation. A pick of a place (a click on its mark, or the place chosen in the search) also
// stores the place's index in the window's place list in "PlaceValue", which is empty for any
// other point: the window names the site only while its point is the place's. Whenever the map has
// moved or changed its hazard layer it logs "kev:view <lat>,<lon>,<zoom>,<layer>", from which the
// window writes the address that opens the map as it is ("hazard=<layer>" beside "view="). "kev:map-ready" tells that the map has been drawn. The window moves the map and
// marks the computed site through window.kevMap.
//
// Land, hazard field, coast and places are drawn together into one layer of tiles as the view
// needs them, so that dragging only moves pictures already drawn: nothing is projected or placed
// again at the end of a drag, a tile that leaves the view is let go, and every pixel is held once.
// A tile is drawn on one canvas kept for drawing and handed whole to the tile shown: making a
// canvas ready to draw on costs the engine far more than drawing a tile.
(function () {
    'use strict';

    // The page's texts: Indonesian, or those the window writes into data.js (window.kevMapTexts)
    // in its language, where "%1" and "%2" stand for the numbers and names filled in.
    const fill = (template, ...values) =>
        values.reduce((filled, value, i) => filled.split('%' + (i + 1)).join(value), template);
    const given = window.kevMapTexts || {};
    const text = {
        search: 'Cari tempat\u2026',
        noPlace: 'Tidak ada tempat dengan awal nama itu',
        pointer: (lat, lon) => 'Lintang ' + lat + '   Bujur ' + lon,
        offlineBase: 'Peta offline',
        onlineBase: 'OpenStreetMap (online)',
        places: 'Tempat',
        hazard: 'Peta bahaya',
        noHazard: 'tidak ada',
        cluster: (name, others) => name + ' dan ' + others + ' tempat lain',
        site: 'Lokasi perhitungan terakhir',
        unreachable: 'OpenStreetMap tidak dapat dihubungi; peta offline ditampilkan.',
        landSource: 'Daratan: Natural Earth',
        placeSource: 'Tempat: TabelKoordinat.CSV (ODbL), dengan data GeoNames (CC BY 4.0)',
        osmSource: '\u00a9 <a href="https://www.openstreetmap.org/copyright">OpenStreetMap</a>',
    };
    for (const name of Object.keys(given)) {
        if (name === 'pointer')
            text.pointer = (lat, lon) => fill(given.pointer, lat, lon);
        else if (name === 'cluster')
            text.cluster = (place, others) => fill(given.cluster, place, others);
        else if (name in text && name !== 'osmSource')
            text[name] = given[name];
    }
    if (given.title)
        document.title = given.title;

    const kSiteZoom = 8;
    const kEveryPlaceZoom = 11; // from here on every place has its own mark
    const kClusterCell = 56; // pixels: places closer than this share a mark when zoomed out
    const kSearchResults = 12;
    const kHazardOpacity = 0.6;
    const kTile = 256;

    const data = window.kevMapData;
    const latInput = document.getElementById('LatValue');
    const lngInput = document.getElementById('LngValue');
    const placeInput = document.getElementById('PlaceValue');

    // "lat,lon" or "lat,lon,zoom" from the page's address.
    function addressPoint(name) {
        const value = new URLSearchParams(location.search).get(name);
        if (!value)
            return null;
        const parts = value.split(',').map(Number);
        if (parts.length < 2 || parts.some((n) => !Number.isFinite(n)))
            return null;
        return {lat: parts[0], lon: parts[1], zoom: parts[2]};
    }

    // The box of a control; clicks and the wheel in it stay off the map.
    function controlPanel(className) {
        const panel = L.DomUtil.create('div', 'kev-panel ' + className);
        L.DomEvent.disableClickPropagation(panel);
        L.DomEvent.disableScrollPropagation(panel);
        return panel;
    }

    function textElement(content, tag) {
        const element = document.createElement(tag || 'span');
        element.textContent = content;
        return element;
    }

    // The map's projection (spherical Mercator) at zoom 0, in pixels of a 256-pixel world; at zoom
    // z a pixel coordinate is this times 2^z. The same numbers as Leaflet's map.project.
    function worldX(lon) {
        return (lon / 360 + 0.5) * kTile;
    }

    function worldY(lat) {
        const sin = Math.sin((lat * Math.PI) / 180);
        return (0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI)) * kTile;
    }

    function latitudeOf(y) {
        const k = Math.exp((0.5 - y / kTile) * 2 * Math.PI);
        return (Math.atan(k) * 360) / Math.PI - 90;
    }

    const box = L.latLngBounds([data.box[1], data.box[0]], [data.box[3], data.box[2]]);
    const map = L.map('map_canvas', {
        doubleClickZoom: false, // a double click runs the calculation
        minZoom: 4,
        maxZoom: 18,
        maxBounds: box.pad(0.25),
        maxBoundsViscosity: 0.7,
    });
    map.attributionControl.setPrefix('Leaflet');

    // The tiles above OpenStreetMap's, below the markers.
    map.createPane('kevTiles').style.zIndex = 250;

    // What the tiles show; the tiles are drawn again when it changes.
    const shown = {land: true, places: true, hazard: null};

    // Land and coast -----------------------------------------------------------------------------

    // A line of the data in world pixels, with the box around it.
    function worldLine(flat) {
        const points = new Float64Array(flat.length);
        let west = Infinity;
        let east = -Infinity;
        let north = Infinity;
        let south = -Infinity;
        for (let i = 0; i < flat.length; i += 2) {
            const x = worldX(flat[i] / 1000);
            const y = worldY(flat[i + 1] / 1000);
            points[i] = x;
            points[i + 1] = y;
            west = Math.min(west, x);
            east = Math.max(east, x);
            north = Math.min(north, y);
            south = Math.max(south, y);
        }
        return {points, west, east, north, south};
    }

    const islands = data.islands.map(worldLine);
    const landAreas = islands.concat(data.cutLand.map(worldLine));
    const coastLines = islands.concat(data.cutCoast.map(worldLine));

    // The lines that reach into the tile, as one path; points closer than half a pixel to the
    // last one drawn are left out.
    function tracePath(context, lines, scale, left, top, size, margin) {
        const west = (left - margin) / scale;
        const east = (left + size + margin) / scale;
        const north = (top - margin) / scale;
        const south = (top + size + margin) / scale;
        const near = 0.5 / scale;
        context.beginPath();
        for (const line of lines) {
            if (line.east < west || line.west > east || line.south < north || line.north > south)
                continue;
            const p = line.points;
            let lastX = p[0];
            let lastY = p[1];
            context.moveTo(lastX * scale, lastY * scale);
            for (let i = 2; i < p.length; i += 2) {
                const last = i + 2 >= p.length;
                if (!last && Math.abs(p[i] - lastX) < near && Math.abs(p[i + 1] - lastY) < near)
                    continue;
                lastX = p[i];
                lastY = p[i + 1];
                context.lineTo(lastX * scale, lastY * scale);
            }
        }
    }

    function drawLand(context, scale, left, top, size) {
        tracePath(context, landAreas, scale, left, top, size, 0);
        context.fillStyle = '#f4f0e3';
        context.fill('evenodd');
    }

    function drawCoast(context, scale, left, top, size) {
        tracePath(context, coastLines, scale, left, top, size, 2);
        context.strokeStyle = '#4d5b63';
        context.lineWidth = 1;
        context.stroke();
    }

    // OpenStreetMap, only while its tiles arrive: when the first tile fails before any has come,
    // the offline map comes back. Tiles load as the view needs them, never ahead.
    const online = L.tileLayer('https://tile.openstreetmap.org/{z}/{x}/{y}.png', {
        maxZoom: 19,
        attribution: text.osmSource,
        keepBuffer: 1,
    });
    let onlineAnswered = false;
    online.on('tileload', () => {
        onlineAnswered = true;
    });
    online.on('tileerror', () => {
        if (onlineAnswered || !map.hasLayer(online))
            return;
        map.removeLayer(online);
        map.addLayer(offlineBase);
        tell(text.unreachable);
    });
    map.on('baselayerchange', (e) => {
        if (e.layer === online)
            onlineAnswered = false;
    });

    // Places, clustered when zoomed out -----------------------------------------------------------

    const places = data.places.map(([name, lon, lat, entry], index) => ({
        name,
        lon,
        lat,
        entry, // the index in the window's place list
        index,
        x: worldX(lon),
        y: worldY(lat),
    }));

    function markRadius(count) {
        return count === 1 ? 4 : count < 10 ? 11 : count < 100 ? 14 : 18;
    }

    // The marks of a zoom level: below kEveryPlaceZoom, the places whose pixels fall into one
    // square of kClusterCell pixels share a mark at the best-known of them (the list runs from
    // the best-known places down). Each mark is filed under the tiles it reaches into. Made once
    // per zoom level.
    const marksByZoom = new Map();
    function marksAt(zoom) {
        if (marksByZoom.has(zoom))
            return marksByZoom.get(zoom);
        const scale = Math.pow(2, zoom);
        const cells = new Map();
        const marks = [];
        for (const place of places) {
            const x = place.x * scale;
            const y = place.y * scale;
            const key = zoom < kEveryPlaceZoom
                ? Math.floor(x / kClusterCell) * 1e7 + Math.floor(y / kClusterCell)
                : place.index;
            let mark = cells.get(key);
            if (!mark) {
                mark = {first: place, count: 0, x, y};
                cells.set(key, mark);
                marks.push(mark);
            }
            mark.count++;
        }
        const byTile = new Map();
        for (const mark of marks) {
            const reach = markRadius(mark.count) + 2;
            const west = Math.floor((mark.x - reach) / kTile);
            const east = Math.floor((mark.x + reach) / kTile);
            const north = Math.floor((mark.y - reach) / kTile);
            const south = Math.floor((mark.y + reach) / kTile);
            for (let tx = west; tx <= east; ++tx)
                for (let ty = north; ty <= south; ++ty) {
                    const key = tx + ':' + ty;
                    if (!byTile.has(key))
                        byTile.set(key, []);
                    byTile.get(key).push(mark);
                }
        }
        const result = {marks, byTile};
        marksByZoom.set(zoom, result);
        return result;
    }

    function drawPlaces(context, scale, left, top, size) {
        const zoom = Math.round(Math.log2(scale));
        const marks = marksAt(zoom).byTile.get(left / size + ':' + top / size) || [];
        context.font = 'bold 11px "DejaVu Sans", Tahoma, sans-serif';
        context.textAlign = 'center';
        context.textBaseline = 'middle';
        for (const mark of marks) {
            const radius = markRadius(mark.count);
            context.beginPath();
            context.arc(mark.x, mark.y, radius, 0, 2 * Math.PI);
            if (mark.count === 1) {
                context.fillStyle = '#ffffff';
                context.fill();
                context.strokeStyle = '#26323a';
                context.lineWidth = 1;
                context.stroke();
            } else {
                context.fillStyle = 'rgba(40, 70, 110, 0.85)';
                context.fill();
                context.strokeStyle = '#ffffff';
                context.lineWidth = 2;
                context.stroke();
                context.fillStyle = '#ffffff';
                context.fillText(String(mark.count), mark.x, mark.y + 0.5);
            }
        }
    }

    // The mark under a point of the map, or null.
    function markAt(latlng) {
        if (!shown.places)
            return null;
        const zoom = map.getZoom();
        const scale = Math.pow(2, zoom);
        const x = worldX(latlng.lng) * scale;
        const y = worldY(latlng.lat) * scale;
        const tile = Math.floor(x / kTile) + ':' + Math.floor(y / kTile);
        const marks = marksAt(zoom).byTile.get(tile) || [];
        let found = null;
        let nearest = Infinity;
        for (const mark of marks) {
            const d = Math.hypot(mark.x - x, mark.y - y);
            if (d <= markRadius(mark.count) + 2 && d < nearest) {
                nearest = d;
                found = mark;
            }
        }
        return found;
    }

    const markName = L.tooltip({direction: 'top'});
    let hovered = null;
    function hover(mark) {
        if (mark === hovered)
            return;
        hovered = mark;
        map.getContainer().classList.toggle('kev-over-place', !!mark);
        if (!mark) {
            map.closeTooltip(markName);
            return;
        }
        const name =
            mark.count === 1 ? mark.first.name : text.cluster(mark.first.name, mark.count - 1);
        markName.options.offset = [0, -markRadius(mark.count)];
        markName.setLatLng([mark.first.lat, mark.first.lon]).setContent(textElement(name));
        map.openTooltip(markName);
    }

    // Hazard field --------------------------------------------------------------------------------

    // The field of a layer: every node a cell of the grid's step centred on it, in its class's
    // colour, seen through; nothing outside the grid. Written pixel by pixel on a canvas of its
    // own and laid over the tile.
    const fieldAlpha = Math.round(kHazardOpacity * 255);
    let fieldCanvas = null;
    let fieldImage = null; // its pixels, written anew for every tile
    function drawHazard(context, scale, left, top, size) {
        const layer = shown.hazard;
        const field = data.hazard;
        const half = field.step / 2;
        const ratio = window.devicePixelRatio || 1;
        const pixels = size * ratio;
        if (!fieldCanvas || fieldCanvas.width !== pixels) {
            fieldCanvas = new OffscreenCanvas(pixels, pixels);
            fieldImage = fieldCanvas.getContext('2d').createImageData(pixels, pixels);
        }
        const pen = fieldCanvas.getContext('2d');
        const image = fieldImage;
        image.data.fill(0);
        // The grid's column of each pixel column, -1 outside.
        const columns = new Int32Array(pixels);
        for (let i = 0; i < pixels; ++i) {
            const lon = ((left + (i + 0.5) / ratio) / scale / kTile - 0.5) * 360;
            const c = Math.floor((lon - field.west + half) / field.step);
            columns[i] = c >= 0 && c < field.columns ? c : -1;
        }
        let at = 0;
        for (let j = 0; j < pixels; ++j) {
            const lat = latitudeOf((top + (j + 0.5) / ratio) / scale);
            const r = Math.floor((field.north + half - lat) / field.step);
            if (r < 0 || r >= field.rows) {
                at += pixels * 4;
                continue;
            }
            const row = r * field.columns;
            for (let i = 0; i < pixels; ++i, at += 4) {
                if (columns[i] < 0)
                    continue;
                const colour = layer.colours[layer.cells.charCodeAt(row + columns[i]) - 65];
                image.data[at] = colour[0];
                image.data[at + 1] = colour[1];
                image.data[at + 2] = colour[2];
                image.data[at + 3] = fieldAlpha;
            }
        }
        pen.putImageData(image, 0, 0);
        context.save();
        context.setTransform(1, 0, 0, 1, 0, 0);
        context.drawImage(fieldCanvas, 0, 0);
        context.restore();
    }

    function layerTitle(layer) {
        return layer.unit ? layer.name + ' (' + layer.unit + ')' : layer.name;
    }

    const hazardLayers = data.hazard ? data.hazard.layers : [];
    for (const layer of hazardLayers)
        layer.colours =
            layer.classes.map(([hex]) => [1, 3, 5].map((at) => parseInt(hex.substr(at, 2), 16)));

    const Legend = L.Control.extend({
        options: {position: 'bottomright'},
        onAdd() {
            this._panel = controlPanel('kev-legend kev-hidden');
            return this._panel;
        },
        show(layer) {
            const panel = this._panel;
            panel.replaceChildren();
            panel.classList.toggle('kev-hidden', !layer);
            if (!layer)
                return;
            panel.appendChild(textElement(layerTitle(layer), 'h4'));
            for (const [colour, label] of layer.classes) {
                const row = L.DomUtil.create('div', 'kev-class', panel);
                L.DomUtil.create('span', 'kev-swatch', row).style.background = colour;
                row.appendChild(textElement(label));
            }
            const notice = textElement(data.hazard.notice, 'div');
            notice.className =
                'kev-notice' + (data.hazard.demonstration ? ' kev-demonstration' : '');
            panel.appendChild(notice);
        },
    });
    const legend = new Legend().addTo(map);

    // One hazard layer at a time, or none.
    function showHazard(layer) {
        shown.hazard = layer;
        tiles.redraw();
        legend.show(layer);
        tellView();
    }

    // What the map shows, for the window's address bar.
    function tellView() {
        const centre = map.wrapLatLng(map.getCenter());
        console.log('kev:view ' + centre.lat.toFixed(4) + ',' + centre.lng.toFixed(4) + ',' +
                    map.getZoom() + ',' + (shown.hazard ? shown.hazard.name : ''));
    }

    // A list rather than a row of buttons: one line of the small map's height.
    const HazardChoice = L.Control.extend({
        options: {position: 'topright'},
        onAdd() {
            const panel = controlPanel('kev-hazard-choice');
            const label = L.DomUtil.create('label', '', panel);
            label.appendChild(textElement(text.hazard + ' '));
            const select = L.DomUtil.create('select', '', label);
            select.id = 'kev-hazard';
            const choices = [[text.noHazard, null]].concat(
                hazardLayers.map((layer) => [layerTitle(layer), layer]));
            choices.forEach(([title], i) => {
                const option = select.appendChild(textElement(title, 'option'));
                option.value = String(i);
            });
            select.addEventListener('change', () => showHazard(choices[Number(select.value)][1]));
            this._select = select;
            this._choices = choices;
            return panel;
        },
        // Shows the layer of this name, as if chosen in the list; none for an unknown name.
        choose(name) {
            const i = this._choices.findIndex(([, layer]) => layer && layer.name === name);
            if (i < 0)
                return;
            this._select.value = String(i);
            showHazard(this._choices[i][1]);
        },
    });

    // The one layer of tiles ----------------------------------------------------------------------

    const drawing = {canvas: null, pen: null};
    // Tiles that left the view, to be shown again elsewhere: a new one would hold its picture
    // until the script's memory is next swept.
    const spareTiles = [];
    const MapTiles = L.GridLayer.extend({
        initialize(options) {
            L.setOptions(this, options);
            this.on('tileunload', (e) => spareTiles.push(e.tile));
        },
        createTile(coords) {
            const size = this.getTileSize().x;
            const ratio = window.devicePixelRatio || 1;
            if (!drawing.canvas || drawing.canvas.width !== size * ratio) {
                drawing.canvas = new OffscreenCanvas(size * ratio, size * ratio);
                drawing.pen = drawing.canvas.getContext('2d');
            }
            const pen = drawing.pen;
            const scale = Math.pow(2, coords.z);
            const left = coords.x * size;
            const top = coords.y * size;
            pen.setTransform(1, 0, 0, 1, 0, 0);
            pen.clearRect(0, 0, size * ratio, size * ratio);
            pen.setTransform(ratio, 0, 0, ratio, -left * ratio, -top * ratio);
            if (shown.land)
                drawLand(pen, scale, left, top, size);
            if (shown.hazard)
                drawHazard(pen, scale, left, top, size);
            if (shown.land)
                drawCoast(pen, scale, left, top, size);
            if (shown.places)
                drawPlaces(pen, scale, left, top, size);
            const tile = spareTiles.pop() || document.createElement('canvas');
            tile.width = size * ratio;
            tile.height = size * ratio;
            tile.getContext('bitmaprenderer')
                .transferFromImageBitmap(drawing.canvas.transferToImageBitmap());
            return tile;
        },
    });
    const tiles = new MapTiles({pane: 'kevTiles'});

    // A layer of the layers control that shows or hides a part of the tiles.
    function tilePart(part, attribution) {
        return L.layerGroup([], {attribution}).on('add remove', (e) => {
            shown[part] = e.type === 'add';
            tiles.redraw();
        });
    }
    const offlineBase = tilePart('land', text.landSource);
    const placesLayer = tilePart('places', text.placeSource);

    // Controls ------------------------------------------------------------------------------------

    const overlays = {};
    overlays[text.places] = placesLayer;
    const baseLayers = {};
    baseLayers[text.offlineBase] = offlineBase;
    baseLayers[text.onlineBase] = online;
    const layersControl = L.control.layers(baseLayers, overlays, {collapsed: false}).addTo(map);
    // The control fits itself to the map's height, which is none while the sheet is hidden.
    map.on('resize', () => layersControl.expand());
    const hazardChoice = hazardLayers.length ? new HazardChoice().addTo(map) : null;
    L.control.scale({imperial: false, position: 'bottomleft'}).addTo(map);

    // A panel of one line of text, hidden while it has none.
    const TextPanel = L.Control.extend({
        onAdd() {
            this._panel = L.DomUtil.create('div', 'kev-panel kev-hidden ' + this.options.className);
            return this._panel;
        },
        show(content) {
            this._panel.classList.toggle('kev-hidden', !content);
            this._panel.textContent = content || '';
        },
    });

    const message = new TextPanel({position: 'topright', className: 'kev-message'}).addTo(map);
    let messageTimer = null;
    function tell(content) {
        message.show(content);
        clearTimeout(messageTimer);
        messageTimer = setTimeout(() => message.show(null), 6000);
    }

    // The coordinates under the pointer.
    const pointer = new TextPanel({position: 'bottomleft', className: 'kev-pointer'}).addTo(map);
    map.on('mousemove', (e) => {
        pointer.show(text.pointer(e.latlng.lat.toFixed(4), e.latlng.lng.toFixed(4)));
        hover(markAt(e.latlng));
    });
    map.on('mouseout', () => {
        pointer.show(null);
        hover(null);
    });

    // A place by the first letters of its name, letter case ignored, in the order of the window's
    // place list, so that "Padang" finds the city before the towns whose names begin with it.
    function placesStartingWith(typed, limit) {
        const wanted = typed.trim().toLowerCase();
        const found = [];
        if (!wanted)
            return found;
        for (const place of places) {
            if (place.name.toLowerCase().startsWith(wanted)) {
                found.push(place);
                if (found.length === limit)
                    break;
            }
        }
        return found;
    }

    const Search = L.Control.extend({
        options: {position: 'topleft'},
        onAdd() {
            const panel = controlPanel('kev-search');
            this._input = L.DomUtil.create('input', '', panel);
            this._input.type = 'search';
            this._input.id = 'kev-search';
            this._input.placeholder = text.search;
            this._input.autocomplete = 'off';
            this._list = L.DomUtil.create('ul', '', panel);
            // A press, click or double click on a result is the list's alone. Leaflet tells a
            // control's click from the map's by walking up from the target, which fails once the
            // chosen item has left the page, so the list stops these events from reaching the map.
            L.DomEvent.on(this._list, 'mousedown touchstart click dblclick contextmenu',
                          L.DomEvent.stopPropagation);
            this._found = [];
            this._chosen = 0;
            this._input.addEventListener('input', () => this._fill());
            this._input.addEventListener('keydown', (e) => this._key(e));
            return panel;
        },
        _fill() {
            this._found = placesStartingWith(this._input.value, kSearchResults);
            this._chosen = 0;
            this._list.replaceChildren();
            if (!this._found.length && this._input.value.trim()) {
                this._list.appendChild(textElement(text.noPlace, 'li')).className = 'kev-none';
                return;
            }
            this._found.forEach((place, i) => {
                const item = textElement(place.name, 'li');
                item.addEventListener('click', () => this.choose(i, true));
                this._list.appendChild(item);
            });
            this._mark();
        },
        _mark() {
            Array.from(this._list.children).forEach((item, i) =>
                item.classList.toggle('kev-chosen', i === this._chosen));
        },
        _key(e) {
            if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
                const step = e.key === 'ArrowDown' ? 1 : -1;
                this._chosen = Math.max(0, Math.min(this._found.length - 1, this._chosen + step));
                this._mark();
                e.preventDefault();
            } else if (e.key === 'Enter' && this._found.length) {
                this.choose(this._chosen);
            } else if (e.key === 'Escape') {
                this._input.value = '';
                this._fill();
            }
        },
        // A result chosen with the mouse stays listed, marked, so that the second click of a
        // double click lands on it again and not on the map the list covered; the list closes on
        // the next click on the map or the next thing typed.
        choose(i, byMouse) {
            const place = this._found[i];
            this._input.value = place.name;
            if (byMouse) {
                this._chosen = i;
                this._mark();
            } else {
                this.close();
            }
            showPlace(place);
            pickPlace(place);
        },
        close() {
            this._found = [];
            this._chosen = 0;
            this._list.replaceChildren();
        },
    });
    const search = new Search().addTo(map);

    // Picking -------------------------------------------------------------------------------------

    const pickedMarker = L.circleMarker([0, 0], {
        radius: 6,
        color: '#b00000',
        weight: 2,
        fillColor: '#ff5a36',
        fillOpacity: 0.9,
        interactive: false,
    });
    const siteMarker = L.marker([0, 0], {keyboard: false, zIndexOffset: 1000});
    const placeLabel = L.tooltip({permanent: true, direction: 'top', offset: [0, -6]});

    // Four decimals, as the place list gives its coordinates: about 11 m. A point that is no
    // place's carries no place.
    function pick(lat, lon, place) {
        latInput.value = lat.toFixed(4);
        lngInput.value = lon.toFixed(4);
        placeInput.value = place ? String(place.entry) : '';
        pickedMarker.setLatLng([lat, lon]).addTo(map);
        console.log('kev:update-commands');
    }

    function pickPlace(place) {
        pick(place.lat, place.lon, place);
    }

    function calculate() {
        console.log('kev:calculate');
    }

    function showPlace(place) {
        map.setView([place.lat, place.lon], Math.max(map.getZoom(), kEveryPlaceZoom));
        placeLabel.setLatLng([place.lat, place.lon]).setContent(textElement(place.name)).addTo(map);
    }

    // A click on a place takes the place's point; on a mark of several, the map goes closer.
    map.on('click', (e) => {
        search.close();
        map.removeLayer(placeLabel);
        const mark = markAt(e.latlng);
        if (mark && mark.count > 1)
            map.setView([mark.first.lat, mark.first.lon],
                        Math.min(map.getZoom() + 2, kEveryPlaceZoom));
        else if (mark)
            pickPlace(mark.first);
        else
            pick(e.latlng.lat, e.latlng.lng);
    });
    map.on('dblclick', (e) => {
        const mark = markAt(e.latlng);
        if (mark && mark.count > 1)
            return;
        if (mark)
            pickPlace(mark.first);
        else
            pick(e.latlng.lat, e.latlng.lng);
        calculate();
    });

    // A picked point moves with the arrow keys, by 4 pixels of the view (40 with Shift), and
    // Enter calculates it; with no point picked the arrows move the map as they always do.
    const kKeyStep = 4;
    const kKeySteps = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};
    document.addEventListener('keydown', (e) => {
        if (!map.hasLayer(pickedMarker) || !map.getContainer().contains(e.target))
            return;
        if (e.key === 'Enter') {
            calculate();
        } else if (e.key in kKeySteps) {
            const [dx, dy] = kKeySteps[e.key];
            const step = e.shiftKey ? 10 * kKeyStep : kKeyStep;
            const at = map.latLngToContainerPoint(pickedMarker.getLatLng());
            const moved = map.containerPointToLatLng(L.point(at.x + dx * step, at.y + dy * step));
            pick(moved.lat, moved.lng);
        } else {
            return;
        }
        e.preventDefault();
        e.stopPropagation();
    }, true);

    // What the window calls -----------------------------------------------------------------------

    function markSite(lat, lon) {
        siteMarker
            .setLatLng([lat, lon])
            .bindTooltip(textElement(text.site + ' (' + lat + ', ' + lon + ')'))
            .addTo(map);
    }

    window.kevMap = {
        map,
        places,
        // The name of the hazard layer shown, or the empty text.
        hazardShown() {
            return shown.hazard ? shown.hazard.name : '';
        },
        // The point in the middle of the view, at kSiteZoom or closer when the view is closer.
        centreOn(lat, lon) {
            map.setView([lat, lon], Math.max(map.getZoom(), kSiteZoom));
        },
        markSite,
        // The marked site as [lat, lon], or null.
        site() {
            if (!map.hasLayer(siteMarker))
                return null;
            const at = siteMarker.getLatLng();
            return [at.lat, at.lng];
        },
    };

    // The start -----------------------------------------------------------------------------------

    const view = addressPoint('view') || {lat: -6.175, lon: 106.8167, zoom: kSiteZoom};
    map.setView([view.lat, view.lon], Number.isFinite(view.zoom) ? view.zoom : kSiteZoom);
    const site = addressPoint('site');
    if (site)
        markSite(site.lat, site.lon);
    offlineBase.addTo(map);
    placesLayer.addTo(map);
    tiles.addTo(map);
    const hazard = new URLSearchParams(location.search).get('hazard');
    if (hazard && hazardChoice)
        hazardChoice.choose(hazard);
    map.on('moveend', tellView);
    // After the first frame with the map in it.
    requestAnimationFrame(() => requestAnimationFrame(() => console.log('kev:map-ready')));
})();
