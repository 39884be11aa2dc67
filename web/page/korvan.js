// window.korvan: the library in a Web Worker (worker.js), so that the page
// answers while a problem runs, and a run that takes too long can be
// cancelled (the worker is ended and a new one started).
//
//   korvan.analyse(documentText[, options]) -> Promise of the problem's
//       results as korvan's JSON writes a problem (its first problem when
//       the text holds several)
//   korvan.analyseAll(documentText[, options]) -> Promise of {json, jsonText,
//       csv}: korvan's JSON document (read, and as text) and CSV of every
//       problem of the text
//   korvan.readDataFile(text, name) -> Promise of the problems of a data
//       file as a problem document (read)
//   korvan.cancel()   ends the runs in progress (their promises reject)
//   korvan.version    the library's version, once korvan.ready has resolved
//
// documentText: a problem document (docs/problem-document.md), or a korvan
// data file. options: {mode: "fixed" | "fixed checked" | "accurate",
// tolerance, inputName, units: "US" | "SI" (of the results' values)}.
// A refusal rejects with an Error whose field is the JSON pointer of the
// value ("/problems/0/layers/1/thickness") and whose problem is its
// 1-based number.
(function () {
  "use strict";
  let worker = null;
  let next = 1;
  const waiting = new Map();
  let readyResolve;
  const ready = new Promise((resolve) => (readyResolve = resolve));

  function refusal(error) {
    const e = new Error(error.message);
    e.field = error.field || "";
    e.problem = error.problem || 0;
    return e;
  }

  function start() {
    worker = new Worker("worker.js");
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.kind === "ready") {
        api.version = message.version;
        readyResolve(api);
        return;
      }
      const pending = waiting.get(message.id);
      if (!pending) return;
      waiting.delete(message.id);
      const answer = JSON.parse(message.answer);
      if (answer.ok) pending.resolve(answer);
      else pending.reject(refusal(answer.error));
    };
    worker.onerror = (event) => {
      for (const pending of waiting.values()) pending.reject(new Error("the analysis stopped: " + event.message));
      waiting.clear();
    };
  }

  function ask(kind, text, extra) {
    return new Promise((resolve, reject) => {
      const id = next++;
      waiting.set(id, { resolve, reject });
      worker.postMessage({ id, kind, text, ...extra });
    });
  }

  const api = {
    version: undefined,
    ready,
    analyse(documentText, options = {}) {
      return ask("analyse", documentText, { options: JSON.stringify(options) }).then(
        (answer) => JSON.parse(answer.json).problems[0]);
    },
    analyseAll(documentText, options = {}) {
      return ask("analyse", documentText, { options: JSON.stringify(options) }).then(
        (answer) => ({ json: JSON.parse(answer.json), jsonText: answer.json, csv: answer.csv }));
    },
    readDataFile(text, name = "(page)") {
      return ask("read", text, { name }).then((answer) => JSON.parse(answer.document));
    },
    cancel() {
      worker.terminate();
      for (const pending of waiting.values()) pending.reject(new Error("cancelled"));
      waiting.clear();
      start();
    },
  };
  start();
  window.korvan = api;
})();
