// The page: the problem's inputs, its analysis as they change, the table
// and the figures of the results. The problem is held in US customary
// units and given to the library as a problem document (docs/problem-
// document.md); units.js shows it in the chosen units.
"use strict";
(function () {
  const U = window.pageUnits;
  const $ = (id) => document.getElementById(id);
  const DEBOUNCE_MS = 20;

  // The five-layer problem that the page opens with.
  const state = {
    units: "US",
    mode: "fixed checked",
    title: "FULL-DEPTH ASPHALT ON A GRANULAR BASE",
    layers: [
      { modulus: 500000, poissonRatio: 0.35, thickness: 6 },
      { modulus: 40000, poissonRatio: 0.4, thickness: 10 },
      { modulus: 25000, poissonRatio: 0.4, thickness: 8 },
      { modulus: 15000, poissonRatio: 0.45, thickness: 12 },
      { modulus: 7500, poissonRatio: 0.45 },
    ],
    interfaces: [
      { condition: "bonded", slipValue: 1, stiffness: 1000 },
      { condition: "bonded", slipValue: 1, stiffness: 1000 },
      { condition: "bonded", slipValue: 1, stiffness: 1000 },
      { condition: "bonded", slipValue: 1, stiffness: 1000 },
    ],
    arrangement: "dual",
    given: "pressure",
    wheel: { load: 4500, pressure: 100, radius: 3.785, dualSpacing: 13.5, axleSpacing: 48 },
    wheels: [{ load: 9000, radius: 5.35, x: 0, y: 0 }],
    autoPositions: true,
    positions: [{ x: 0, y: 0, z: 0, layer: 1 }],
    // The problems of an imported data file; the page edits one of them.
    fileProblems: null,
    fileProblem: 0,
    fileName: "",
  };

  // ---- reading and showing numbers ----------------------------------------
  const numberPattern = /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/;
  function shownText(value, kind) {
    if (value === undefined || value === null || !isFinite(value)) return "";
    const v = U.shown(state.units, kind, value);
    return String(Number(v.toPrecision(kind === "modulus" && state.units === "US" ? 8 : 7)));
  }
  function formatResult(value, kind) {
    const v = U.shown(state.units, kind, value);
    if (v === 0) return "0";
    const a = Math.abs(v);
    if (a >= 1000) return v.toFixed(0);
    if (a >= 100) return v.toFixed(1);
    if (a >= 1) return v.toFixed(2);
    return v.toPrecision(3);
  }

  // Each field knows where its value goes; a message goes beside it.
  const fields = new Map(); // element -> {read(): value, kind}
  function messageOf(input) {
    let m = input.parentElement.querySelector(".message");
    if (!m) {
      m = document.createElement("span");
      m.className = "message";
      m.setAttribute("aria-live", "polite");
      input.after(m);
    }
    return m;
  }
  function setMessage(input, text) {
    messageOf(input).textContent = text;
    input.setAttribute("aria-invalid", text ? "true" : "false");
    if (text) input.setAttribute("aria-describedby", messageOf(input).id || (messageOf(input).id = "m" + Math.random().toString(36).slice(2)));
  }
  function clearMessages() {
    for (const input of document.querySelectorAll("[aria-invalid=true]")) setMessage(input, "");
  }
  // A numeric field bound to get/set of the state, in kind's units.
  function bindNumber(input, kind, get, set) {
    input.setAttribute("inputmode", "decimal");
    const field = { kind, get, set };
    fields.set(input, field);
    showValue(input, field);
  }
  // The value of every numeric field, or the fields that are not numbers.
  function readFields() {
    const bad = [];
    for (const [input, field] of fields) {
      if (!input.isConnected || input.closest("[hidden]")) continue;
      const text = input.value.trim();
      if (field.optional && text === "") { field.set(undefined); setMessage(input, ""); continue; }
      if (!numberPattern.test(text)) {
        bad.push(input);
        setMessage(input, text === "" ? "A number is needed here." : `“${text}” is not a number.`);
        continue;
      }
      setMessage(input, "");
      // A value as shown stays the value held: reading it back from its
      // rounded form would move it at each change of units.
      if (text !== input.dataset.shown) field.set(U.library(state.units, field.kind, Number(text)));
    }
    return bad;
  }
  function showValue(input, field) {
    input.value = shownText(field.get(), field.kind);
    input.dataset.shown = input.value;
  }
  function showFields() {
    for (const [input, field] of fields) showValue(input, field);
    for (const span of document.querySelectorAll("[data-unit]")) span.textContent = "(" + U.label(state.units, span.dataset.unit) + ")";
  }

  // ---- the inputs -----------------------------------------------------------
  function cell(row, content) {
    const td = document.createElement("td");
    if (content instanceof Node) td.append(content);
    else td.textContent = content;
    row.append(td);
    return td;
  }
  function numberInput(label, kind, get, set, fieldPath) {
    const input = document.createElement("input");
    input.setAttribute("aria-label", label);
    if (fieldPath) input.dataset.field = fieldPath;
    bindNumber(input, kind, get, set);
    return input;
  }
  function removeButton(label, action) {
    const remove = document.createElement("button");
    remove.type = "button";
    remove.textContent = "×";
    remove.className = "remove";
    remove.title = label;
    remove.setAttribute("aria-label", label);
    remove.addEventListener("click", action);
    return remove;
  }
  function buildLayers() {
    const body = $("layers").tBodies[0];
    body.replaceChildren();
    const last = state.layers.length - 1;
    state.layers.forEach((layer, i) => {
      const row = body.insertRow();
      const th = document.createElement("th");
      th.scope = "row";
      th.textContent = `Layer ${i + 1}` + (i === 0 && last > 0 ? " (surface)" : i === last && last > 0 ? " (subgrade)" : "");
      row.append(th);
      cell(row, numberInput(`Modulus of layer ${i + 1}`, "modulus", () => layer.modulus, (v) => (layer.modulus = v), `/layers/${i}/modulus`));
      cell(row, numberInput(`Poisson's ratio of layer ${i + 1}`, "ratio", () => layer.poissonRatio, (v) => (layer.poissonRatio = v), `/layers/${i}/poisson_ratio`));
      if (i < last) cell(row, numberInput(`Thickness of layer ${i + 1}`, "length", () => layer.thickness, (v) => (layer.thickness = v), `/layers/${i}/thickness`));
      else cell(row, "semi-infinite");
      cell(row, last > 0 ? removeButton(`Remove layer ${i + 1}`, () => {
        state.layers.splice(i, 1);
        state.interfaces.splice(Math.min(i, state.interfaces.length - 1), 1);
        rebuild();
      }) : "");
    });
  }
  function buildInterfaces() {
    const body = $("interfaces").tBodies[0];
    body.replaceChildren();
    state.interfaces.slice(0, state.layers.length - 1).forEach((item, i) => {
      const row = body.insertRow();
      const th = document.createElement("th");
      th.scope = "row";
      th.textContent = `${i + 1}, under layer ${i + 1}`;
      row.append(th);
      const select = document.createElement("select");
      select.setAttribute("aria-label", `Condition of interface ${i + 1}`);
      select.dataset.field = `/interfaces/${i}`;
      for (const [value, text] of [["bonded", "bonded"], ["partial_slip", "partial slip"], ["full_slip", "full slip"], ["spring", "shear spring"]]) {
        select.add(new Option(text, value, false, item.condition === value));
      }
      const showValue = () => { slip.hidden = item.condition !== "partial_slip"; stiffness.hidden = item.condition !== "spring"; };
      select.addEventListener("change", () => { item.condition = select.value; showValue(); schedule(); });
      cell(row, select);
      const slip = numberInput(`Slip value of interface ${i + 1}`, "ratio", () => item.slipValue, (v) => (item.slipValue = v), `/interfaces/${i}/slip_value`);
      const stiffness = numberInput(`Shear spring stiffness of interface ${i + 1}`, "stiffness", () => item.stiffness, (v) => (item.stiffness = v), `/interfaces/${i}/stiffness`);
      const value = cell(row, slip);
      value.append(stiffness);
      showValue();
    });
  }
  function buildWheels() {
    const body = $("wheel-list").tBodies[0];
    body.replaceChildren();
    state.wheels.forEach((wheel, i) => {
      const row = body.insertRow();
      cell(row, String(i + 1));
      cell(row, numberInput(`Load of wheel ${i + 1}`, "load", () => wheel.load, (v) => (wheel.load = v), `/loads/${i}/load`));
      cell(row, numberInput(`Radius of wheel ${i + 1}`, "length", () => wheel.radius, (v) => (wheel.radius = v), `/loads/${i}/radius`));
      cell(row, numberInput(`x of wheel ${i + 1}`, "length", () => wheel.x, (v) => (wheel.x = v), `/loads/${i}/x`));
      cell(row, numberInput(`y of wheel ${i + 1}`, "length", () => wheel.y, (v) => (wheel.y = v), `/loads/${i}/y`));
      cell(row, removeButton(`Remove wheel ${i + 1}`, () => { state.wheels.splice(i, 1); rebuild(); }));
    });
  }
  function buildPositions() {
    const body = $("position-list").tBodies[0];
    body.replaceChildren();
    state.positions.forEach((position, i) => {
      const row = body.insertRow();
      cell(row, String(i + 1));
      cell(row, numberInput(`x of position ${i + 1}`, "length", () => position.x, (v) => (position.x = v), `/positions/${i}/x`));
      cell(row, numberInput(`y of position ${i + 1}`, "length", () => position.y, (v) => (position.y = v), `/positions/${i}/y`));
      cell(row, numberInput(`Depth of position ${i + 1}`, "length", () => position.z, (v) => (position.z = v), `/positions/${i}/z`));
      const select = document.createElement("select");
      select.setAttribute("aria-label", `Layer of position ${i + 1}`);
      select.dataset.field = `/positions/${i}/layer`;
      select.add(new Option("from the depth", ""));
      for (let l = 1; l <= state.layers.length; ++l) select.add(new Option(String(l), String(l), false, position.layer === l));
      select.addEventListener("change", () => { position.layer = select.value ? Number(select.value) : undefined; schedule(); });
      cell(row, select);
      cell(row, removeButton(`Remove position ${i + 1}`, () => { state.positions.splice(i, 1); rebuild(); }));
    });
  }
  function buildWheelGroup() {
    const single = $("wheel-load"), pressure = $("wheel-pressure"), radius = $("wheel-radius");
    bindNumber(single, "load", () => state.wheel.load, (v) => (state.wheel.load = v));
    bindNumber(pressure, "pressure", () => state.wheel.pressure, (v) => (state.wheel.pressure = v));
    bindNumber(radius, "length", () => state.wheel.radius, (v) => (state.wheel.radius = v));
    bindNumber($("dual-spacing"), "length", () => state.wheel.dualSpacing, (v) => (state.wheel.dualSpacing = v));
    bindNumber($("axle-spacing"), "length", () => state.wheel.axleSpacing, (v) => (state.wheel.axleSpacing = v));
  }
  function showGroups() {
    const list = state.arrangement === "list";
    $("arrangement").value = state.arrangement;
    $("wheel-group").hidden = list;
    $("wheel-list-group").hidden = !list;
    $("pressure-row").hidden = state.given !== "pressure";
    $("radius-row").hidden = state.given !== "radius";
    $("dual-row").hidden = state.arrangement === "single";
    $("axle-row").hidden = state.arrangement !== "tandem";
    $("auto-positions").checked = state.autoPositions;
    $("position-list-group").hidden = state.autoPositions;
    for (const r of document.querySelectorAll("input[name=given]")) r.checked = r.value === state.given;
  }
  function rebuild() {
    for (const input of [...fields.keys()]) if (!input.isConnected || input.closest("table")) fields.delete(input);
    buildLayers();
    buildInterfaces();
    buildWheels();
    buildPositions();
    $("title").value = state.title;
    showGroups();
    showFields();
    schedule();
  }

  // ---- the problem the library analyses ------------------------------------
  // The loaded areas, and for each API path the field it came from.
  function loadedAreas(fieldOf) {
    if (state.arrangement === "list") return state.wheels.map((w) => ({ load: w.load, radius: w.radius, x: w.x, y: w.y }));
    const w = state.wheel;
    // By load and pressure the radius follows, with pi as the library takes it.
    const radius = state.given === "radius" ? w.radius : Math.sqrt(w.load / (3.141592 * w.pressure));
    const plan = [[0, 0]];
    if (state.arrangement !== "single") plan.push([w.dualSpacing, 0]);
    if (state.arrangement === "tandem") plan.push([0, w.axleSpacing], [w.dualSpacing, w.axleSpacing]);
    return plan.map(([x, y], i) => {
      fieldOf[`/loads/${i}/load`] = $("wheel-load");
      fieldOf[`/loads/${i}/radius`] = state.given === "radius" ? $("wheel-radius") : $("wheel-pressure");
      fieldOf[`loadedAreas[${i}].pressure`] = $("wheel-pressure");
      fieldOf[`/loads/${i}/x`] = $("dual-spacing");
      fieldOf[`/loads/${i}/y`] = $("axle-spacing");
      return { load: w.load, radius, x, y };
    });
  }
  function interfaceDepths() {
    const depths = [0];
    for (let i = 0; i + 1 < state.layers.length; ++i) depths.push(depths[i] + state.layers[i].thickness);
    return depths; // the top of each layer
  }
  // The plan points that govern: each wheel and the points between them.
  function criticalPlanPoints(areas) {
    const points = areas.map((a) => [a.x, a.y]);
    if (areas.length > 1) {
      const xs = [...new Set(areas.map((a) => a.x))].sort((a, b) => a - b);
      const ys = [...new Set(areas.map((a) => a.y))].sort((a, b) => a - b);
      for (let i = 0; i + 1 < xs.length; ++i) points.push([(xs[i] + xs[i + 1]) / 2, ys[0]]);
      for (let j = 0; j + 1 < ys.length; ++j) points.push([xs[0], (ys[j] + ys[j + 1]) / 2]);
    }
    const seen = new Set();
    return points.filter(([x, y]) => !seen.has(x + "," + y) && seen.add(x + "," + y)).slice(0, 8);
  }
  function criticalPositions(areas) {
    const top = interfaceDepths();
    const positions = [];
    const last = top.length - 1;
    for (const [x, y] of criticalPlanPoints(areas)) {
      positions.push({ x, y, z: 0, layer: 1 });
      if (last > 0) positions.push({ x, y, z: top[1], layer: 1 }, { x, y, z: top[last], layer: last + 1 });
    }
    return positions;
  }
  // The figures' positions: the basin along x through the first wheel, and
  // the depth profile under it, both sides of each interface.
  function figurePositions(areas) {
    const xs = areas.map((a) => a.x);
    const x0 = Math.min(...xs), x1 = Math.max(...xs), y = areas.length ? areas[0].y : 0;
    const from = x0 - 0.5 * (x1 - x0) - 12, to = x1 + 60;
    const basin = [];
    for (let i = 0; i < 22; ++i) basin.push({ x: from + ((to - from) * i) / 21, y, z: 0, layer: 1 });
    const top = interfaceDepths();
    const depth = [];
    const px = areas.length ? areas[0].x : 0;
    const last = top.length - 1;
    // Both ends of each layer, and points between while they fit in 28.
    const between = Math.max(0, Math.min(2, Math.floor((22 - 2 * last) / Math.max(last, 1))));
    for (let l = 0; l < last && depth.length < 22; ++l)
      for (let k = 0; k <= between + 1; ++k) depth.push({ x: px, y, z: top[l] + ((top[l + 1] - top[l]) * k) / (between + 1), layer: l + 1 });
    const deep = Math.max(top[last], 12);
    for (let k = 0; k < 6; ++k) depth.push({ x: px, y, z: top[last] + (deep * k) / 5, layer: last + 1 });
    return { basin, depth };
  }
  // The problem as a problem document holds it, in US customary units.
  function pageProblem(fieldOf, positions) {
    const areas = loadedAreas(fieldOf);
    const last = state.layers.length - 1;
    return {
      title: state.title,
      layers: state.layers.map((l, i) => (i < last ? { modulus: l.modulus, poisson_ratio: l.poissonRatio, thickness: l.thickness }
        : { modulus: l.modulus, poisson_ratio: l.poissonRatio })),
      interfaces: state.interfaces.slice(0, last).map((f) => (f.condition === "partial_slip" ? { condition: f.condition, slip_value: f.slipValue }
        : f.condition === "spring" ? { condition: f.condition, stiffness: f.stiffness } : { condition: f.condition })),
      loads: areas,
      positions: positions || (state.autoPositions ? criticalPositions(areas) : state.positions.map((p) => (p.layer ? { ...p } : { x: p.x, y: p.y, z: p.z }))),
    };
  }
  function problemDocument(problems) {
    return JSON.stringify({ format: "korvan problem document", version: 1, units: "US", problems });
  }
  function fieldElement(pointer, fieldOf) {
    const path = pointer.replace(/^\/problems\/\d+/, "");
    if (fieldOf[path]) return fieldOf[path];
    const exact = document.querySelector(`[data-field="${CSS.escape(path)}"]`);
    if (exact && !exact.closest("[hidden]")) return exact;
    const owner = path.replace(/\/[a-z_]+$/, "");
    return owner ? document.querySelector(`[data-field^="${CSS.escape(owner)}"]`) : null;
  }

  // ---- analysis as the inputs change ---------------------------------------
  let timer = null, running = false, again = false;
  const timing = { editedAt: 0, lastUpdateMs: NaN, lastAnalysisMs: NaN, updates: 0 };
  window.korvanPage = { state, timing, rebuild, analyseNow: () => run() };
  function schedule() {
    timing.editedAt = performance.now();
    clearTimeout(timer);
    timer = setTimeout(run, DEBOUNCE_MS);
  }
  function showRefusal(text) {
    $("refusal").textContent = text;
    $("refusal").hidden = !text;
    $("results").classList.toggle("stale", !!text);
    if (text) {
      $("results-table").tHead.replaceChildren();
      $("results-table").tBodies[0].replaceChildren();
      $("design-values").replaceChildren();
      $("warnings").replaceChildren();
    }
  }
  async function run() {
    if (running) { again = true; return; }
    clearMessages();
    state.title = $("title").value;
    const bad = readFields();
    if (bad.length) {
      showRefusal(`No results: ${bad.length === 1 ? "one field holds" : bad.length + " fields hold"} a value that is not a number (marked above).`);
      $("status").textContent = "";
      document.body.dataset.updates = String(++timing.updates);
      return;
    }
    const fieldOf = {};
    const table = pageProblem(fieldOf);
    const figures = state.arrangement === "list" && !table.loads.length ? null : figurePositions(table.loads);
    // The figures need no check: in korvan's default mode they take the
    // fixed stepping's values, which are the table's, without it.
    const figureMode = state.mode === "accurate" ? "accurate" : "fixed";
    const figureProblems = figures ? [pageProblem({}, figures.basin), pageProblem({}, figures.depth)] : [];
    running = true;
    $("results").setAttribute("aria-busy", "true");
    $("status").textContent = "computing…";
    const cancel = setTimeout(() => ($("cancel").hidden = false), 400);
    const started = performance.now();
    try {
      const [{ json }, figureResults] = await Promise.all([
        korvan.analyseAll(problemDocument([table]), { mode: state.mode }),
        figures && korvan.analyseAll(problemDocument(figureProblems), { mode: figureMode }),
      ]);
      timing.lastAnalysisMs = performance.now() - started;
      render(json.problems[0], figures && { basin: figureResults.json.problems[0], depth: figureResults.json.problems[1] });
      showRefusal("");
      $("status").textContent = "";
    } catch (error) {
      const element = error.field ? fieldElement(error.field, fieldOf) : null;
      // Beside the field, the value and the reason: what follows the pointer.
      const at = error.message.indexOf(error.field + ": ");
      if (element) setMessage(element, at >= 0 ? error.message.slice(at + error.field.length + 2) : error.message);
      showRefusal(error.message === "cancelled" ? "The run was cancelled." : `No results: ${error.message}`);
      $("status").textContent = "";
    } finally {
      clearTimeout(cancel);
      $("cancel").hidden = true;
      running = false;
      $("results").setAttribute("aria-busy", "false");
      timing.lastUpdateMs = performance.now() - timing.editedAt;
      document.body.dataset.updates = String(++timing.updates);
      if (again) { again = false; run(); }
    }
  }

  // ---- the results ----------------------------------------------------------
  const columns = [
    ["position", "Pos.", null], ["layer", "Layer", null], ["x_in", "x", "length"], ["y_in", "y", "length"], ["z_in", "z", "length"],
    ["sigma_x_psi", "σx", "stress"], ["sigma_y_psi", "σy", "stress"], ["sigma_z_psi", "σz", "stress"],
    ["eps_x", "εx", "strain"], ["eps_y", "εy", "strain"], ["eps_z", "εz", "strain"],
    ["u_z_mils", "Deflection", "deflection"],
  ];
  function near(a, b) { return Math.abs(a - b) < 0.005; }
  // The design values: the largest tensile strain at the bottom of layer 1,
  // the largest vertical strain on top of layer 5, the largest deflection.
  function designValues(problem) {
    const top = interfaceDepths();
    const last = top.length - 1;
    let tensile = null, vertical = null, deflection = null;
    for (const p of problem.positions || []) {
      if (last > 0 && p.layer === 1 && near(p.z_in, top[1])) {
        for (const key of ["eps_x", "eps_y"]) if (!tensile || p[key] < tensile.value) tensile = { value: p[key], position: p.position, key };
      }
      if (last > 0 && p.layer === last + 1 && near(p.z_in, top[last]) && (!vertical || p.eps_z > vertical.value)) vertical = { value: p.eps_z, position: p.position, key: "eps_z" };
      if (near(p.z_in, 0) && (!deflection || Math.abs(p.u_z_mils) > Math.abs(deflection.value))) deflection = { value: p.u_z_mils, position: p.position, key: "u_z_mils" };
    }
    return [
      ["Tensile strain, bottom of layer 1", tensile, "strain"],
      [`Vertical strain, top of layer ${last + 1}`, vertical, "strain"],
      ["Largest deflection", deflection, "deflection"],
    ];
  }
  function render(problem, figures) {
    const warnings = $("warnings");
    warnings.replaceChildren();
    for (const w of problem.warnings || []) {
      const li = document.createElement("li");
      const about = w.about === "position" ? `Position ${w.number}: ` : w.about === "loaded area" ? `Wheel ${w.number}: ` : "";
      // The program's advice names its option; here the mode is chosen above.
      li.textContent = about + w.text.replace("USE --accurate", "choose the accurate mode");
      warnings.append(li);
    }
    for (const note of problem.notes || []) {
      const li = document.createElement("li");
      li.className = "note-line";
      li.textContent = typeof note === "string" ? note : note.text;
      warnings.append(li);
    }
    if (problem.status !== "ok") {
      const li = document.createElement("li");
      li.textContent = `The problem cannot be analysed: ${problem.reason}`;
      warnings.append(li);
    }
    const design = designValues(problem);
    const cards = $("design-values");
    cards.replaceChildren();
    for (const [name, found, kind] of design) {
      const card = document.createElement("div");
      card.className = "card";
      const label = document.createElement("span");
      label.className = "card-label";
      label.textContent = name;
      const value = document.createElement("span");
      value.className = "card-value";
      value.textContent = found ? `${formatResult(found.value, kind)} ${U.label(state.units, kind)}` : "—";
      const where = document.createElement("span");
      where.className = "card-where";
      where.textContent = found ? `position ${found.position}` : "not among the positions";
      card.append(label, value, where);
      cards.append(card);
    }
    const table = $("results-table");
    const head = document.createElement("tr");
    for (const [, name, kind] of columns) {
      const th = document.createElement("th");
      th.scope = "col";
      th.textContent = kind ? `${name} (${U.label(state.units, kind)})` : name;
      head.append(th);
    }
    table.tHead.replaceChildren(head);
    const body = table.tBodies[0];
    body.replaceChildren();
    for (const p of problem.positions || []) {
      const row = body.insertRow();
      for (const [key, , kind] of columns) {
        const td = cell(row, kind ? formatResult(p[key], kind) : String(p[key]));
        td.dataset.key = key;
        td.dataset.value = String(p[key]); // the library's value, in its units
        if (design.some(([, found]) => found && found.position === p.position && found.key === key)) td.classList.add("design");
      }
    }
    drawStructure(problem);
    if (figures) drawFigures(figures);
  }

  // ---- figures --------------------------------------------------------------
  const charts = {};
  const ink = "#1d3557", accent = "#c1121f", second = "#2a9d8f";
  function lineChart(id, datasets, xTitle, yTitle, depthDown) {
    if (!window.Chart) return;
    const config = {
      type: "scatter",
      data: { datasets },
      options: {
        animation: false, responsive: true, maintainAspectRatio: false,
        plugins: { legend: { display: datasets.length > 1, labels: { boxWidth: 12 } }, tooltip: { enabled: true } },
        scales: {
          x: { title: { display: true, text: xTitle }, grid: { color: "#e6e9ef" } },
          y: { title: { display: true, text: yTitle }, reverse: !!depthDown, grid: { color: "#e6e9ef" } },
        },
        elements: { point: { radius: 2 }, line: { borderWidth: 2 } },
      },
    };
    if (charts[id]) { charts[id].data = config.data; charts[id].options = config.options; charts[id].update("none"); }
    else charts[id] = new Chart($(id), config);
  }
  function series(label, points, color) {
    return { label, data: points, showLine: true, borderColor: color, backgroundColor: color, tension: 0 };
  }
  function drawFigures({ basin, depth }) {
    const u = state.units;
    lineChart("basin-chart", [series("deflection", basin.positions.map((p) => ({ x: U.shown(u, "length", p.x_in), y: U.shown(u, "deflection", p.u_z_mils) })), ink)],
      `offset x (${U.label(u, "length")})`, `deflection (${U.label(u, "deflection")})`);
    const d = (key, kind) => depth.positions.map((p) => ({ x: U.shown(u, kind, p[key]), y: U.shown(u, "length", p.z_in) }));
    const zTitle = `depth (${U.label(u, "length")})`;
    lineChart("stress-chart", [series("σz", d("sigma_z_psi", "stress"), ink)], `σz (${U.label(u, "stress")})`, zTitle, true);
    lineChart("horizontal-chart", [series("εx", d("eps_x", "strain"), ink), series("εy", d("eps_y", "strain"), second)], `strain (${U.label(u, "strain")})`, zTitle, true);
    lineChart("vertical-chart", [series("εz", d("eps_z", "strain"), accent)], `εz (${U.label(u, "strain")})`, zTitle, true);
  }
  const svgNS = "http://www.w3.org/2000/svg";
  function svg(name, attributes, text) {
    const e = document.createElementNS(svgNS, name);
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
    if (text !== undefined) e.textContent = text;
    return e;
  }
  function drawStructure(problem) {
    const u = state.units;
    const W = 820, H = 250, top = 46, left = 8, right = W - 8;
    const depths = interfaceDepths();
    const n = state.layers.length;
    const total = depths[n - 1];
    const subgrade = Math.max(total * 0.25, 4);
    const scale = (H - top - 8) / (total + subgrade);
    const areas = problem.loaded_areas || [];
    const xs = areas.map((a) => a.x_in).concat(areas.map((a) => a.x_in + a.radius_in), areas.map((a) => a.x_in - a.radius_in));
    const x0 = Math.min(0, ...xs), x1 = Math.max(0, ...xs);
    const span = Math.max(x1 - x0, 1);
    // The plan's x to the same scale as the depth when it fits.
    const hScale = Math.min(scale, (right - left - 160) / span);
    const cx = (x) => left + 150 + (x - x0) * hScale + ((right - left - 160) - span * hScale) / 2;
    const figure = svg("svg", { viewBox: `0 0 ${W} ${H}`, role: "img", "aria-label": "The layers to scale with the wheel loads" });
    const fills = ["#3d405b", "#a8a29e", "#d6ccc2", "#e9e3d5", "#c9b79c"];
    for (let i = 0; i < n; ++i) {
      const y = top + depths[i] * scale;
      const h = i < n - 1 ? state.layers[i].thickness * scale : H - 8 - y;
      figure.append(svg("rect", { x: left, y, width: right - left, height: Math.max(h, 1), fill: i === n - 1 ? fills[4] : fills[Math.min(i, 3)] }));
      const l = state.layers[i];
      const text = `${i + 1}: E ${formatResult(l.modulus, "modulus")} ${U.label(u, "modulus")}, ν ${l.poissonRatio}` + (i < n - 1 ? `, h ${formatResult(l.thickness, "length")} ${U.label(u, "length")}` : "");
      figure.append(svg("text", { x: left + 6, y: y + Math.min(Math.max(h, 16), 40) / 2 + 5, fill: i === 0 ? "#fff" : "#1d1d1f", "font-size": 13 }, text));
      if (i < n - 1 && state.interfaces[i].condition !== "bonded") {
        const yi = top + depths[i + 1] * scale;
        figure.append(svg("line", { x1: left, x2: right, y1: yi, y2: yi, stroke: accent, "stroke-width": 2, "stroke-dasharray": "6 4" }));
      }
    }
    // Labels of wheels closer than a label's width take turns above.
    let lastLabel = -Infinity, row = 0;
    for (const a of [...areas].sort((p, q) => p.x_in - q.x_in)) {
      const x = cx(a.x_in), r = Math.max(a.radius_in * hScale, 2);
      row = x - lastLabel < 70 ? 1 - row : 0;
      lastLabel = x;
      figure.append(svg("rect", { x: x - r, y: top - 6, width: 2 * r, height: 6, fill: accent }));
      figure.append(svg("line", { x1: x, x2: x, y1: 18, y2: top - 8, stroke: accent, "stroke-width": 2 }));
      figure.append(svg("path", { d: `M${x - 5},${top - 16} L${x},${top - 7} L${x + 5},${top - 16} Z`, fill: accent }));
      figure.append(svg("text", { x: x + (row ? 6 : -6), y: 14, "text-anchor": row ? "start" : "end", "font-size": 13, fill: "#1d1d1f" },
        `${formatResult(a.load_lb, "load")} ${U.label(u, "load")}`));
    }
    $("structure-figure").replaceChildren(figure);
  }

  // ---- files ----------------------------------------------------------------
  function download(name, type, text) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }
  function fileMessage(text) { $("file-message").textContent = text; }
  // Every problem the page holds: the data file's, with the one edited.
  function allProblems() {
    const current = pageProblem({});
    if (!state.fileProblems) return [current];
    return state.fileProblems.map((p, i) => (i === state.fileProblem ? current : p));
  }
  function baseName() { return (state.fileName || "korvan").replace(/\.[^.]*$/, ""); }
  async function exportDocuments() {
    if (readFields().length) throw new Error("a field holds a value that is not a number");
    return korvan.analyseAll(problemDocument(allProblems()), { mode: state.mode, inputName: state.fileName });
  }
  window.korvanPage.exportDocuments = exportDocuments;
  window.korvanPage.currentProblem = () => pageProblem({});
  window.korvanPage.currentDocument = () => problemDocument(allProblems());
  // A problem of a document, in its units, into the page's US ones.
  function takeProblem(problem, units) {
    const us = (kind, value) => (value === undefined ? undefined : U.fromDocument(units, kind, value));
    state.title = problem.title || "";
    state.layers = problem.layers.map((l) => ({ modulus: us("modulus", l.modulus), poissonRatio: l.poisson_ratio, thickness: us("length", l.thickness) }));
    state.interfaces = state.layers.slice(1).map((_, i) => {
      const f = (problem.interfaces || [])[i] || { condition: "bonded" };
      return { condition: f.condition, slipValue: f.slip_value ?? 1, stiffness: us("stiffness", f.stiffness) ?? 1000 };
    });
    state.arrangement = "list";
    state.wheels = (problem.loads || []).map((a) => ({
      load: a.pressure !== undefined ? us("pressure", a.pressure) * 3.141592 * us("length", a.radius) ** 2 : us("load", a.load),
      radius: us("length", a.radius), x: us("length", a.x ?? 0), y: us("length", a.y ?? 0) }));
    state.autoPositions = !(problem.positions || []).length;
    state.positions = (problem.positions || []).map((p) => ({ x: us("length", p.x ?? 0), y: us("length", p.y ?? 0), z: us("length", p.z), layer: p.layer }));
    rebuild();
  }
  // The problems of a document, each with the units it is written in.
  function documentProblems(document) {
    return document.problems.map((p) => ({ problem: p, units: p.units || document.units }));
  }
  function takeProblems(entries, name) {
    // Every problem in the page's units: one taken in turn and given back.
    const problems = entries.map(({ problem, units }) => { takeProblem(problem, units); return pageProblem({}); });
    state.fileProblems = problems.length > 1 ? problems : null;
    state.fileProblem = 0;
    state.fileName = name;
    const choice = $("problem-number");
    choice.replaceChildren(...problems.map((p, i) => new Option(`${i + 1}: ${p.title}`, String(i))));
    $("problem-choice").hidden = problems.length < 2;
    takeProblem(problems[0], "US");
  }
  $("problem-number").addEventListener("change", () => {
    state.fileProblems[state.fileProblem] = pageProblem({});
    state.fileProblem = Number($("problem-number").value);
    takeProblem(state.fileProblems[state.fileProblem], "US");
  });
  $("import-data-file").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    if (!file) return;
    try {
      const problems = documentProblems(await korvan.readDataFile(await file.text(), file.name));
      if (!problems.length) throw new Error("the data file holds no problem");
      takeProblems(problems, file.name);
      fileMessage(`Imported ${file.name}: ${problems.length} problem${problems.length > 1 ? "s" : ""}.`);
    } catch (error) {
      fileMessage(`${file.name} could not be imported: ${error.message}`);
    }
    event.target.value = "";
  });
  $("open-document").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    if (!file) return;
    try {
      const text = await file.text();
      // The library reads it first: a fault is named by its line or its
      // JSON pointer and value.
      await korvan.analyseAll(text, { mode: "fixed", inputName: file.name });
      takeProblems(documentProblems(JSON.parse(text)), file.name);
      fileMessage(`Opened ${file.name}.`);
    } catch (error) {
      fileMessage(`${file.name} could not be opened: ${error.message}`);
    }
    event.target.value = "";
  });
  $("save-document").addEventListener("click", () => {
    if (readFields().length) { fileMessage("Not saved: a field holds a value that is not a number."); return; }
    const document = JSON.parse(problemDocument(allProblems()));
    download(baseName() + ".json", "application/json", JSON.stringify(document, null, 2) + "\n");
  });
  $("export-csv").addEventListener("click", async () => {
    try { download(baseName() + ".csv", "text/csv", (await exportDocuments()).csv); fileMessage(""); }
    catch (error) { fileMessage(`No CSV: ${error.message}`); }
  });
  $("export-json").addEventListener("click", async () => {
    try { download(baseName() + "-results.json", "application/json", (await exportDocuments()).jsonText); fileMessage(""); }
    catch (error) { fileMessage(`No JSON: ${error.message}`); }
  });

  // ---- wiring ---------------------------------------------------------------
  $("inputs").addEventListener("input", (event) => { if (event.target.matches("input:not([type=file])")) schedule(); });
  $("inputs").addEventListener("submit", (event) => event.preventDefault());
  $("arrangement").addEventListener("change", () => {
    state.arrangement = $("arrangement").value;
    if (state.arrangement === "list" && !state.wheels.length) state.wheels.push({ load: state.wheel.load, radius: 5, x: 0, y: 0 });
    showGroups();
    schedule();
  });
  for (const r of document.querySelectorAll("input[name=given]")) r.addEventListener("change", () => {
    if (readFields().length === 0 && r.value === "radius") state.wheel.radius = Math.sqrt(state.wheel.load / (3.141592 * state.wheel.pressure));
    if (readFields().length === 0 && r.value === "pressure") state.wheel.pressure = state.wheel.load / (3.141592 * state.wheel.radius ** 2);
    state.given = r.value;
    showGroups();
    showFields();
    schedule();
  });
  $("auto-positions").addEventListener("change", () => { state.autoPositions = $("auto-positions").checked; showGroups(); schedule(); });
  $("add-layer").addEventListener("click", () => {
    const last = state.layers.length - 1;
    if (state.layers.length >= 1000) return;
    // A new layer goes above the subgrade, like the one above it.
    const above = state.layers[Math.max(last - 1, 0)];
    state.layers.splice(last, 0, { modulus: above.modulus, poissonRatio: above.poissonRatio, thickness: above.thickness || 6 });
    state.interfaces.splice(last, 0, { condition: "bonded", slipValue: 1, stiffness: 1000 });
    rebuild();
  });
  $("add-wheel").addEventListener("click", () => { const last = state.wheels[state.wheels.length - 1] || { load: 4500, radius: 4, x: 0, y: 0 }; state.wheels.push({ ...last, x: last.x + 12 }); rebuild(); });
  $("add-position").addEventListener("click", () => { const last = state.positions[state.positions.length - 1] || { x: 0, y: 0, z: 0, layer: 1 }; state.positions.push({ ...last }); rebuild(); });
  for (const r of document.querySelectorAll("input[name=units]")) r.addEventListener("change", () => {
    if (readFields().length) { r.checked = false; document.querySelector(`input[name=units][value=${state.units}]`).checked = true; return; }
    state.units = r.value;
    showFields();
    schedule();
  });
  $("mode").addEventListener("change", () => { state.mode = $("mode").value; schedule(); });
  $("cancel").addEventListener("click", () => korvan.cancel());

  buildWheelGroup();
  korvan.ready.then(() => { $("version").textContent = korvan.version; document.body.dataset.ready = "true"; });
  rebuild();
})();
