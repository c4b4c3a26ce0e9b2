// SPDX-License-Identifier: MIT
// launch_test.mjs: a browser that cannot start fails with its own reason as
// the first line, then what to do, and leaves nothing in the temporary
// folder. Stand-ins play the browsers that fail: Chromium without a usable
// sandbox (as in a container that forbids user namespaces), a Firefox that
// dies at once, and browsers that are not installed. Others hang: each wait
// (Chromium's first reply, Firefox's port and its greeting, WebKit's new
// session, Xvfb's display) ends well inside the test's time limit with one
// line, as does a Chromium that writes what is not its protocol. Then a test
// killed outright (SIGKILL, alone or with its whole tree as ctest does at its
// time limit) leaves no process running, and what it left is removed by the
// next one, with a line. Last, this test itself, killed: by SIGTERM it
// removes its own folder as it ends, and after a SIGKILL the next test
// removes it, with a line.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { StartError, launch, ownedFolder, sleep } from "./lib.mjs";

// The test's own folder: the stand-ins in fixture/, and tmp/, the
// browsers' temporary folder.
const own = await ownedFolder("launch");
const fixture = path.join(own.work, "fixture");
const tmp = path.join(own.work, "tmp");
fs.mkdirSync(fixture);
fs.mkdirSync(tmp);
const sandbox = "No usable sandbox! If this is a Debian system, please install the chromium-sandbox package to solve this problem.";
function standIn(name, text, status) {
    const file = path.join(fixture, name);
    fs.writeFileSync(file, `#!/bin/sh\necho '${text}' >&2\nexit ${status}\n`, { mode: 0o755 });
    return file;
}
// A stand-in of any script; a Node.js one with js.
function script(name, body, js = false) {
    const file = path.join(fixture, name);
    fs.writeFileSync(file, `#!${js ? process.execPath : "/bin/sh"}\n${body}\n`, { mode: 0o755 });
    return file;
}
const hangs = "exec sleep 600";
// A Marionette that never greets: its port written where Firefox writes it.
const silentMarionette = `const fs = require("node:fs"), net = require("node:net"), path = require("node:path");
const profile = process.argv[process.argv.indexOf("--profile") + 1];
const server = net.createServer(() => {}).listen(0, "127.0.0.1", () =>
    fs.writeFileSync(path.join(profile, "MarionetteActivePort"), String(server.address().port)));`;
// A WebKitWebDriver that is ready but never makes a session.
const silentDriver = `const http = require("node:http");
const port = Number(process.argv.find((a) => a.startsWith("--port=")).slice(7));
http.createServer((request, response) => {
    if (request.method === "GET")
        response.writeHead(200, { "Content-Type": "application/json" })
            .end(JSON.stringify({ value: { ready: true, message: "" } }));
}).listen(port, "127.0.0.1");`;
const cases = [
    { name: "chromium", variable: "CHROMIUM",
        program: standIn("chromium", `[12:12:0101/000000.000000:FATAL:zygote_host_impl_linux.cc(128)] ${sandbox}`, 1),
        first: `Chromium could not start: ${sandbox} (exit status 1)`,
        advice: /install chromium-sandbox.*QUILLIMORE_BROWSER_NO_SANDBOX=1/ },
    { name: "chromium", variable: "CHROMIUM", program: path.join(fixture, "no-such-chromium"),
        first: /^Chromium could not start: spawn \S+no-such-chromium ENOENT/, advice: /not installed/ },
    { name: "firefox", variable: "FIREFOX",
        program: standIn("firefox", "XPCOMGlueLoad error for file libxul.so", 255),
        first: "Firefox could not start: XPCOMGlueLoad error for file libxul.so (exit status 255)",
        advice: /last output:\nXPCOMGlueLoad/ },
    { name: "webkit", variable: "WEBKIT_DRIVER", program: path.join(fixture, "no-such-driver"),
        first: /^WebKitWebDriver could not start: spawn \S+no-such-driver ENOENT/, advice: /not installed/ },
    // The hung ones, under a test limit of 5 s: 2 s for the start.
    { name: "chromium", variable: "CHROMIUM", program: script("chromium-hangs", hangs), hang: true,
        first: /^Chromium did not start: no reply to Browser\.getVersion on its pipe in 2\.\d s$/ },
    { name: "chromium", variable: "CHROMIUM", hang: true,
        program: script("chromium-garbage", `printf 'garbage\\000' >&4\n${hangs}`),
        first: new RegExp("^Chromium did not start: no DevTools reply on its pipe in \\d\\.\\d s: " +
            'it wrote "garbage", which is not JSON$') },
    { name: "firefox", variable: "FIREFOX", program: script("firefox-hangs", hangs), hang: true,
        first: /^Firefox did not start: no Marionette port in MarionetteActivePort in [12]\.\d s$/ },
    { name: "firefox", variable: "FIREFOX", program: script("firefox-silent", silentMarionette, true), hang: true,
        first: /^Firefox did not start: no Marionette greeting on port \d+ in [12]\.\d s$/ },
    { name: "webkit", variable: "WEBKIT_DRIVER", program: script("driver-silent", silentDriver, true), hang: true,
        first: /^WebKit did not start: no reply to POST \/session from WebKitWebDriver in [12]\.\d s$/ },
    { name: "firefox", variable: "XVFB", program: script("xvfb-hangs", hangs), hang: true,
        first: /^Xvfb did not start: no display number on its descriptor 3 in 2\.\d s$/ },
];

// The processes still running with a TMPDIR under folder: what the browsers,
// their helpers and their X servers left.
function running(folder) {
    const left = [];
    for (const entry of fs.readdirSync("/proc").filter((e) => /^\d+$/.test(e))) {
        try {
            if (fs.readFileSync(`/proc/${entry}/environ`, "latin1").split("\0")
                .some((v) => v.startsWith(`TMPDIR=${folder}/`)))
                left.push(fs.readFileSync(`/proc/${entry}/cmdline`, "latin1").replaceAll("\0", " ").trim());
        } catch {
            // Gone, or another user's.
        }
    }
    return left;
}

const faults = [];
process.env.TMPDIR = tmp;
// Garbage is collected every 50 ms while the browsers start (node
// --expose-gc, as the test is registered): a limit held by what the
// collector may take (as Node.js 18's fetch holds an abort signal's target)
// is lost at once, as it would be by chance on a busy machine.
if (typeof globalThis.gc !== "function") {
    console.error("launch: FAILED: run with node --expose-gc, so that garbage is collected during the waits");
    process.exit(1);
}
const collector = setInterval(globalThis.gc, 50);
for (const test of cases) {
    const saved = { [test.variable]: process.env[test.variable], WEB_TEST_TIMEOUT: process.env.WEB_TEST_TIMEOUT,
        MINIBROWSER: process.env.MINIBROWSER };
    process.env[test.variable] = test.program;
    if (test.hang)
        process.env.WEB_TEST_TIMEOUT = "5";
    process.env.MINIBROWSER ??= path.join(fixture, "no-such-minibrowser");
    let error;
    const began = Date.now();
    // A hung one, bounded here too (a timer of this test's own), so that a
    // wait that never ends is a line, not ctest's time limit.
    let bound;
    const outlasted = new Promise((resolve) => { bound = setTimeout(resolve, 15000, "outlasted"); });
    try {
        const browser = await Promise.race([launch({ name: test.name }), outlasted]);
        if (browser === "outlasted") {
            console.error(`launch: FAILED:\n${test.name} (${path.basename(test.program)}): still waiting ` +
                "after 15 s under a test limit of 5 s, with garbage collected during the wait");
            process.exit(1);
        }
        await browser.close();
    } catch (caught) {
        error = caught;
    } finally {
        clearTimeout(bound);
    }
    const took = Date.now() - began;
    for (const [name, value] of Object.entries(saved)) {
        if (value === undefined)
            delete process.env[name];
        else
            process.env[name] = value;
    }
    const what = `${test.name} (${path.basename(test.program)})`;
    const [first, ...rest] = String(error?.message).split("\n");
    if (!(error instanceof StartError))
        faults.push(`${what}: not a start failure: ${error?.stack ?? "it started"}`);
    else if (typeof test.first === "string" ? first !== test.first : !test.first.test(first))
        faults.push(`${what}: first line ${JSON.stringify(first)}`);
    else if (test.hang ? rest.length : !test.advice.test(rest.join("\n")))
        faults.push(`${what}: ${test.hang ? "more than one line" : "no advice"} in ${JSON.stringify(rest.join("\n"))}`);
    if (test.hang && took > 4000)
        faults.push(`${what}: took ${took} ms under a test limit of 5 s`);
    const left = fs.readdirSync(tmp);
    if (left.length)
        faults.push(`${what}: left ${left.join(", ")} in the temporary folder`);
    const processes = running(tmp);
    if (processes.length)
        faults.push(`${what}: left running: ${processes.join("; ")}`);
    console.log(`launch: ${what}: ${first}`);
}
clearInterval(collector);

// A test killed outright while its Firefox (which hangs) starts on its Xvfb:
// the test alone, whose browser and X server then end at once with it (the
// X server removing its own socket), or its whole tree, children first, as
// ctest does, which leaves the X server's socket. The next test's start
// removes the work folder and the socket, saying so.
const holder = script("holder.mjs", `import { launch } from ${JSON.stringify(new URL("./lib.mjs", import.meta.url).href)};
await launch({ name: process.argv[2] });`, true);
const node = (args, env) => spawn(process.execPath, args, { env: { ...process.env, TMPDIR: tmp, ...env },
    stdio: ["ignore", "pipe", "pipe"] });
// This process's descendants, children last.
function descendants(pid) {
    const children = [];
    for (const entry of fs.readdirSync("/proc").filter((e) => /^\d+$/.test(e))) {
        try {
            const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
            if (Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]) === pid)
                children.push(...descendants(Number(entry)), Number(entry));
        } catch {
            // Gone.
        }
    }
    return children;
}
// The next test's start (one whose browser is not installed will do): the
// line in which it says what it removed.
async function nextTest(env = {}) {
    const next = node([holder, "chromium"], { CHROMIUM: path.join(fixture, "no-such-chromium"), ...env });
    let said = "";
    next.stdout.on("data", (chunk) => { said += chunk; });
    next.stderr.on("data", () => {});
    await new Promise((resolve) => next.once("exit", resolve));
    return said.split("\n").find((l) => l.startsWith("web: removed")) ?? "";
}
for (const tree of [false, true]) {
    const what = `killed outright${tree ? " with its whole tree" : ""}`;
    const test = node([holder, "firefox"], { FIREFOX: script("firefox-hangs", hangs), WEB_TEST_TIMEOUT: "600" });
    let display = null;
    let work = null;
    const end = Date.now() + 20000;
    while (Date.now() < end && !(work && running(tmp).some((c) => c.startsWith("sleep 600")))) {
        work = fs.readdirSync(tmp).find((e) => fs.existsSync(path.join(tmp, e, "display"))) ?? null;
        await sleep(100);
    }
    if (!work) {
        faults.push(`${what}: its Firefox did not start on an X server in 20 s`);
        test.kill("SIGKILL");
        continue;
    }
    display = fs.readFileSync(path.join(tmp, work, "display"), "utf8");
    const socket = `/tmp/.X11-unix/X${display}`;
    for (const pid of tree ? [...descendants(test.pid), test.pid] : [test.pid]) {
        try {
            process.kill(pid, "SIGKILL");
        } catch {
            // Gone already.
        }
    }
    await new Promise((resolve) => test.once("exit", resolve));
    let processes = running(tmp);
    for (const until = Date.now() + 5000; processes.length && Date.now() < until; processes = running(tmp))
        await sleep(100);
    if (processes.length)
        faults.push(`${what}: left running: ${processes.join("; ")}`);
    if (tree && !fs.existsSync(socket))
        faults.push(`${what}: no ${socket} left, so the next test's removal of it goes untested`);
    const line = await nextTest();
    const wanted = `web: removed ${path.join(tmp, work)}, left by a test that was killed${
        tree ? ` (its X server's socket ${socket} removed)` : ""}`;
    if (line !== wanted)
        faults.push(`${what}: the next test said ${JSON.stringify(line)}, not ${JSON.stringify(wanted)}`);
    if (fs.existsSync(path.join(tmp, work)))
        faults.push(`${what}: the next test left ${work} in the temporary folder`);
    if (tree && fs.existsSync(socket))
        faults.push(`${what}: the next test left ${socket}`);
    console.log(`launch: ${what}: ${line}`);
}

// This test killed while it runs (as soon as its folder is made), in a
// temporary folder of its own: by SIGTERM, its folder goes as it ends; by
// SIGKILL, the next test removes it, with a line.
const killed = path.join(own.work, "killed");
fs.mkdirSync(killed);
for (const signal of ["SIGTERM", "SIGKILL"]) {
    const what = `this test killed by ${signal}`;
    const test = spawn(process.execPath, [...process.execArgv, fileURLToPath(import.meta.url)],
        { env: { ...process.env, TMPDIR: killed }, stdio: "ignore" });
    const ended = new Promise((resolve) => test.once("exit", (code) => resolve(code)));
    let folder = null;
    for (const end = Date.now() + 10000; !folder && Date.now() < end; await sleep(50)) {
        folder = fs.readdirSync(killed).find((e) => e.startsWith("quillimore-launch-") &&
            fs.existsSync(path.join(killed, e, "owner"))) ?? null;
    }
    test.kill(signal);
    const code = await ended;
    if (!folder) {
        faults.push(`${what}: it made no folder in 10 s`);
        continue;
    }
    let processes = running(killed);
    for (const until = Date.now() + 5000; processes.length && Date.now() < until; processes = running(killed))
        await sleep(100);
    if (processes.length)
        faults.push(`${what}: left running: ${processes.join("; ")}`);
    let line = "";
    if (signal === "SIGTERM") {
        if (code !== 143)
            faults.push(`${what}: ended with status ${code}, not 143`);
    } else if (!fs.existsSync(path.join(killed, folder))) {
        faults.push(`${what}: no ${folder} left, so the next test's removal of it goes untested`);
    } else {
        line = await nextTest({ TMPDIR: killed });
        const wanted = `web: removed ${path.join(killed, folder)}, left by a test that was killed`;
        if (line !== wanted && !line.startsWith(`${wanted} (`))
            faults.push(`${what}: the next test said ${JSON.stringify(line)}, not ${JSON.stringify(wanted)}`);
    }
    if (fs.existsSync(path.join(killed, folder)))
        faults.push(`${what}: ${folder} is left in the temporary folder`);
    console.log(`launch: ${what}: ${signal === "SIGTERM" ? `ended with status ${code}` : line}`);
}
own.remove();
if (faults.length) {
    console.error(`launch: FAILED:\n${faults.join("\n")}`);
    process.exitCode = 1;
} else {
    console.log("launch: passed");
}
