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
    for (const calls of groups()) {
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
      tile.style.color = look.Text || "#000";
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
  }
  function setLost(lost) {
    document.getElementById("lost").hidden = !lost;
    document.body.classList.toggle("lost", lost);
  }
  function receive(text) {
    lastEvent = Date.now();
    const data = JSON.parse(text);
    dbLost = !!data.DataBaseLost;
    if (dbLost) { setLost(true); return; }
    list = { Calls: data.Calls || [], Look: data.Look || {} };
    const station = stationTime(data.Now);
    if (!isNaN(station)) offsetMs = station - Date.now();
    setLost(false);
    render();
    // "#snapshot": one picture of the list (a screenshot, a print); the stream ends here.
    if (location.hash === "#snapshot" && source) { source.close(); source = null; snapshot = true; }
  }
  function connect() {
    if (source) source.close();
    source = new EventSource("/monitor/events");
    source.addEventListener("calls", e => receive(e.data));
    source.addEventListener("ping", () => { lastEvent = Date.now(); if (!dbLost) setLost(false); });
    source.onopen = () => { lastEvent = Date.now(); };
    source.onerror = () => setLost(true);
  }
  // Heartbeats come every 5 s; three missed ones mean the station is gone.
  setInterval(() => {
    if (snapshot) return;
    if (Date.now() - lastEvent > 15000) { setLost(true); connect(); lastEvent = Date.now(); }
    render();
  }, 1000);
  // A wall display renews its session by loading the page again now and then.
  setTimeout(() => location.reload(), 6 * 3600 * 1000);
  connect();
})();
