"use strict";
// The open calls as the station's stack view shows them, kept current by the station's event
// stream. Every text is set as text, never as markup.
(function () {
  const PENDING = ["3", "5", "7"];
  let list = { Calls: [], Look: {} };
  let offsetMs = 0; // station time minus this device's time
  let lastEvent = Date.now();
  let source = null;
  let dbLost = false; // the station answers but its database is gone
  let snapshot = false;

  function stationTime(text) {
    // "yy-mm-dd hh:mm:ss" in the station's local time, read as UTC on both sides.
    const m = /^(\d\d)-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)$/.exec((text || "").trim());
    return m ? Date.UTC(2000 + +m[1], m[2] - 1, +m[3], +m[4], +m[5], +m[6]) : NaN;
  }
  function nowOnStation() { return Date.now() + offsetMs; }
  function two(n) { return String(n).padStart(2, "0"); }
  function passText(seconds) {
    seconds = Math.max(0, Math.floor(seconds));
    const d = Math.floor(seconds / 86400), h = Math.floor(seconds / 3600) % 24;
    const t = two(h) + ":" + two(Math.floor(seconds / 60) % 60) + ":" + two(seconds % 60);
    return d > 0 ? d + ":" + t : t;
  }
  function el(tag, cls, text) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }
  // One tile a call, or a chip's calls in one tile in chip-group mode (its first call leads).
  function groups() {
    if (!list.Look.UseChipGroup) return list.Calls.map(c => [c]);
    const byChip = new Map();
    for (const c of list.Calls) {
      if (!byChip.has(c.CAL_BELL_CHIP)) byChip.set(c.CAL_BELL_CHIP, []);
      byChip.get(c.CAL_BELL_CHIP).push(c);
    }
    return [...byChip.values()];
  }
  // The call's own colour: what the tile flashes to and its steady border.
  function onColorOf(call) {
    const look = list.Look;
    if (PENDING.includes(call.CAL_STATUS)) return look.Complete;
    return call.CAL_STATUS === "1" ? look.ReCall
      : call.CAL_STATUS === "8" ? look.Receive
      : (look.UseBellColor ? call.BEL_COLOR : look.Call);
  }
  function colorOf(call, odd) {
    if (PENDING.includes(call.CAL_STATUS)) return list.Look.Complete; // steady
    return list.Look.FlashBlock && !odd ? list.Look.Default : onColorOf(call);
  }
  // Contrast of two "#rrggbb" colours by their relative luminance (1 to 21).
  function luminance(color) {
    const m = /^#?([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(color || "");
    if (!m) return 1;
    const lin = v => (v /= 255) <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
    return 0.2126 * lin(parseInt(m[1], 16)) + 0.7152 * lin(parseInt(m[2], 16)) + 0.0722 * lin(parseInt(m[3], 16));
  }
  function contrast(a, b) {
    const x = luminance(a), y = luminance(b);
    return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
  }
  // The look's text colour where it reads (4.5:1), else black or white: the tile keeps its colour.
  function textOn(background, wanted) {
    if (wanted && contrast(wanted, background) >= 4.5) return wanted;
    return contrast("#000000", background) >= contrast("#ffffff", background) ? "#000000" : "#ffffff";
  }
  // Red where red stands out from the fill (3:1), else black or white.
  function overdueBarOn(background) {
    return contrast("#d50000", background) >= 3 ? "#d50000" : textOn(background, "");
  }
  // Columns and rows that give the tiles the most room; below a readable size the list scrolls.
  function fill(area, count) {
    const width = area.clientWidth, height = area.clientHeight;
    const minRow = Math.max(96, Math.min(height / 3, 200));
    let best = { cols: 1, rows: Math.max(1, count), size: -1 };
    for (let cols = 1; cols <= Math.max(1, count); cols++) {
      const rows = Math.max(1, Math.ceil(count / cols));
      const w = width / cols, h = height / rows;
      const size = Math.min(w / 1.6, h); // tiles about 1.6 times as wide as high
      if (size > best.size) best = { cols, rows, size };
    }
    const fits = height / best.rows >= minRow;
    area.style.setProperty("--cols", String(best.cols));
    area.style.setProperty("--row", fits ? "1fr" : minRow + "px");
    return fits;
  }
  function render() {
    const now = nowOnStation();
    const odd = Math.floor(now / 1000) % 2 === 1;
    const look = list.Look || {};
    const bar = document.getElementById("titlebar");
    bar.style.background = look.TitleBar || "";
    bar.style.color = look.TitleText || "";
    document.getElementById("title").textContent = look.Title || "";
    document.title = (look.Title || "Calls");
    document.getElementById("clock").textContent = new Date(now).toISOString().substring(11, 19);
    const open = list.Calls.filter(c => !PENDING.includes(c.CAL_STATUS)).length;
    document.getElementById("count").textContent = String(open);
    const area = document.getElementById("calls");
    const tiles = [];
    let all = groups();
    // When not every tile fits (a phone), the calls waiting longest come first, in view.
    if (!fill(area, all.length))
      all = all.slice().sort((a, b) => stationTime(a[0].CAL_CALL_TIME) - stationTime(b[0].CAL_CALL_TIME));
    for (const calls of all) {
      const lead = calls.find(c => !PENDING.includes(c.CAL_STATUS)) || calls[0];
      const since = (now - stationTime(lead.CAL_CALL_TIME)) / 1000;
      const pending = calls.every(c => PENDING.includes(c.CAL_STATUS));
      const overdue = !pending && look.DealingSeconds > 0 && since > look.DealingSeconds;
      const tile = el("section", "tile" + (overdue ? " overdue" : "") + (odd ? " odd" : ""));
      tile.dataset.call = lead.CAL_ZRID;
      tile.dataset.status = lead.CAL_STATUS;
      const color = colorOf(lead, odd);
      tile.style.background = color;
      tile.style.borderColor = onColorOf(lead);
      tile.style.color = textOn(color, look.Text || "#000000");
      tile.style.setProperty("--overdue", overdueBarOn(color));
      tile.append(el("div", "d1", lead.CAL_DISPLAY1), el("div", "d2", lead.CAL_DISPLAY2),
        el("div", "user", lead.CAL_RECEIVE_USER), el("div", "pass", passText(since)));
      const progress = el("div", "bar"), fill = el("div");
      const share = look.DealingSeconds > 0 ? Math.min(1, Math.max(0, since / look.DealingSeconds)) : 0;
      fill.style.width = (pending ? 100 : Math.round(share * 100)) + "%";
      progress.append(fill);
      tile.append(progress);
      if (calls.length > 1) tile.append(el("div", "more", "+" + (calls.length - 1) + " more"));
      tiles.push(tile);
    }
    area.replaceChildren(...tiles);
    document.getElementById("empty").hidden = tiles.length > 0;
    area.hidden = tiles.length === 0;
  }
  function setLost(lost) {
    document.getElementById("lost").hidden = !lost;
    document.body.classList.toggle("lost", lost);
  }
  // Every list and ping carries the station's time as it was sent.
  function setClock(data) {
    const station = stationTime(data && data.Now);
    if (!isNaN(station)) offsetMs = station - Date.now();
  }
  function receive(text) {
    lastEvent = Date.now();
    const data = JSON.parse(text);
    dbLost = !!data.DataBaseLost;
    if (dbLost) { setLost(true); return; }
    list = { Calls: data.Calls || [], Look: data.Look || {} };
    setClock(data);
    setLost(false);
    render();
    // "#snapshot": one picture of the list (a screenshot, a print); the stream ends here.
    if (location.hash === "#snapshot" && source) { source.close(); source = null; snapshot = true; }
  }
  function connect() {
    if (source) source.close();
    source = new EventSource("/monitor/events");
    source.addEventListener("calls", e => receive(e.data));
    source.addEventListener("ping", e => {
      lastEvent = Date.now();
      try { setClock(JSON.parse(e.data)); } catch (err) { /* an older station's ping */ }
      if (!dbLost) setLost(false);
    });
    source.onopen = () => { lastEvent = Date.now(); };
    source.onerror = () => setLost(true);
  }
  // Heartbeats come every 5 s; three missed ones mean the station is gone.
  setInterval(() => {
    if (snapshot) return;
    if (Date.now() - lastEvent > 15000) { setLost(true); connect(); lastEvent = Date.now(); }
    render();
  }, 1000);
  // A wall display renews its session by loading the page again now and then, but only while
  // the station answers: a reload into a dead link would leave an error page on the wall.
  function reloadWhenAnswered() {
    fetch("/monitor/calls", { cache: "no-store" })
      .then(r => { if (r.ok) location.reload(); else setTimeout(reloadWhenAnswered, 60000); })
      .catch(() => setTimeout(reloadWhenAnswered, 60000));
  }
  setTimeout(reloadWhenAnswered, 6 * 3600 * 1000);
  connect();
})();
