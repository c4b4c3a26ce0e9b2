// SPDX-License-Identifier: MIT
// modes_test.mjs: what a web server is to send is readable by everyone,
// whatever the umask it was built under (the test command builds it under
// umask 077): the page's files 0644, their folders 0755.
import fs from "node:fs";
import path from "node:path";
import { root } from "./lib.mjs";

const expected = [
    [".", 0o755], ["single", 0o755],
    ["index.html", 0o644], ["quillimore.js", 0o644], ["quillimore.wasm", 0o644], ["quillimore.png", 0o644],
    ["single/quillimore.html", 0o644],
    ...fs.readdirSync(root).filter((name) => /^quillimore-.*-web\.zip$/.test(name)).map((name) => [name, 0o644]),
];
if (!expected.some(([name]) => name.endsWith(".zip")))
    throw new Error(`no quillimore-VERSION-web.zip in ${root}`);
const wrong = expected
    .map(([name, mode]) => [name, mode, fs.statSync(path.join(root, name)).mode & 0o7777])
    .filter(([, mode, actual]) => mode !== actual)
    .map(([name, mode, actual]) => `${name} ${actual.toString(8)}, not ${mode.toString(8)}`);
if (wrong.length) {
    console.error(`modes: FAILED: ${wrong.join("; ")}`);
    process.exitCode = 1;
} else {
    console.log("modes: passed");
}
