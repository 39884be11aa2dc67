// The library runs here, off the page's thread: one request at a time, in
// the order they come.
"use strict";
importScripts("korvan_module.js");

const module = createKorvan();
module.then((korvan) => postMessage({ kind: "ready", version: korvan.version() }));

onmessage = (event) => {
  const { id, kind, text, options, name } = event.data;
  module.then((korvan) => {
    const answer = kind === "read" ? korvan.readDataFileText(text, name) : korvan.analyseText(text, options);
    postMessage({ kind: "answer", id, answer });
  });
};
