// SPDX-License-Identifier: MIT
// lib.mjs: what the browser tests share. A static server on 127.0.0.1 for the
// build folder, which puts the test's own script into each page it serves
// ahead of the page's own; a browser of each engine started with a fresh
// profile and driven by a client of its own (no driver library): Chromium
// through its DevTools protocol over a pipe, Firefox through Marionette on a
// TCP port, WebKit (MiniBrowser) through WebKitWebDriver's W3C WebDriver over
// HTTP. The test's script stops the clock if asked, counts the WebGL
// contexts, the texture uploads (one a frame) and the textures deleted, and
// records the console, errors and visibility changes, the same in every
// engine.
//   WEB_ENGINE picks the engine: chromium (default), firefox or webkit.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

export const root = process.env.WEB_ROOT ?? path.resolve("build-web");
export const engine = process.env.WEB_ENGINE ?? "chromium";

// The program's figures (GRID_WIDTH, GRID_HEIGHT, ANT_COUNT, ...), from the
// colour tool the tests are given; empty without it.
export const figures = process.env.ANT_COLOURS === undefined ? {} : Object.fromEntries(
    execFileSync(process.execPath, [process.env.ANT_COLOURS, "--figures"], { encoding: "utf8" })
        .trim().split("\n").map((line) => line.split("=")));
// A window with room around the page's canvas, one CSS pixel per cell.
const windowSize = figures.GRID_WIDTH === undefined ? "800,600"
    : `${Math.floor(figures.GRID_WIDTH * 5 / 4)},${Math.floor(figures.GRID_HEIGHT * 5 / 4)}`;

export function fail(message) {
    throw new Error(message);
}

// A browser that could not start: its message is the whole report.
export class StartError extends Error {}

// How long a browser, its driver or an X server may take to answer: well
// inside the test's own limit (WEB_TEST_TIMEOUT, ctest's TIMEOUT for it), so
// that a browser that hangs is named before ctest kills the test. Its start
// (the X server, the browser and its first reply) has this much in all, and
// each command after it as much again.
function waitLimit() {
    const timeout = Number(process.env.WEB_TEST_TIMEOUT) || 120;
    return Math.round(Math.min(45, Math.max(1, timeout * 0.4)) * 1000);
}

function seconds(ms) {
    return ms < 10000 ? `${(ms / 1000).toFixed(1)} s` : `${Math.round(ms / 1000)} s`;
}

// A wait that ran out, or a reply that was not one, said in one line
// ("no Marionette greeting in 2.0 s") that the browser's name goes before.
export class WaitError extends Error {}

// promise, or a WaitError naming what after ms.
function within(what, promise, ms) {
    let timer;
    const start = Date.now();
    return Promise.race([promise, new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new WaitError(`no ${what} in ${seconds(Date.now() - start)}`)),
            Math.max(ms, 0));
    })]).finally(() => clearTimeout(timer));
}

// Asks check() every 100 ms until it gives a true value; a WaitError naming
// what after ms.
async function pollWithin(what, check, ms) {
    const start = Date.now();
    for (;;) {
        const value = await check();
        if (value)
            return value;
        if (Date.now() - start > ms)
            throw new WaitError(`no ${what} in ${seconds(Date.now() - start)}`);
        await sleep(100);
    }
}

export function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

// Waits until check() gives a true value and returns it, or fails after ms.
export async function waitFor(what, check, ms = 20000) {
    const end = Date.now() + ms;
    for (;;) {
        const value = await check();
        if (value)
            return value;
        if (Date.now() > end)
            fail(`timed out waiting for ${what}`);
        await sleep(100);
    }
}

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".png": "image/png",
};

// The page's HTML with the test's script first in its head.
function instrumented(html, options) {
    const script = `<script>${instrumentation(options)}</script>`;
    const head = html.search(/<head[^>]*>/i);
    if (head < 0)
        fail("no <head> in the page to put the test's script into");
    const at = html.indexOf(">", head) + 1;
    return html.slice(0, at) + script + html.slice(at);
}

// Serves the folder on 127.0.0.1, on a port of the system's choice. An HTML
// page asked for with ?test=OPTIONS (JSON) gets the test's script; the files
// named in missing are answered 404, as a host without them would.
export function serve(folder = root, { missing = [] } = {}) {
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, "http://127.0.0.1");
        let name = decodeURIComponent(url.pathname);
        if (name.endsWith("/"))
            name += "index.html";
        const file = path.join(folder, path.normalize(name));
        if (!file.startsWith(folder + path.sep) || missing.includes(path.basename(file))) {
            response.writeHead(file.startsWith(folder + path.sep) ? 404 : 403).end();
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404).end();
                return;
            }
            const options = url.searchParams.get("test");
            if (options !== null && path.extname(file) === ".html")
                data = instrumented(data.toString("utf8"), JSON.parse(options));
            response.writeHead(200, {
                "Content-Type": types[path.extname(file)] ?? "application/octet-stream",
                "Cache-Control": "no-store",
            });
            response.end(data);
        });
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(0, "127.0.0.1", () => {
            server.off("error", reject);
            resolve({
                origin: `http://127.0.0.1:${server.address().port}`,
                // A browser holds its connections open for the next request.
                close: () => new Promise((done) => {
                    server.close(done);
                    server.closeAllConnections();
                }),
            });
        });
    });
}

// The test's script, run in the page before any of the page's own.
function instrumentation({ clock = null, preserve = false } = {}) {
    return `(() => {
    const fixed = ${JSON.stringify(clock)};
    // Stopped, not only set: the program reads the clock after the
    // WebAssembly has compiled, which may take more than a second.
    if (fixed !== null)
        Date.now = () => fixed;
    const counts = { contexts: 0, uploads: 0, uploaded: null, deletedUploaded: false };
    const log = [];
    const errors = [];
    const visibility = [];
    const text = (value) => value instanceof Error ? String(value.stack || value) : String(value);
    for (const type of ["log", "warn", "error"]) {
        const own = console[type];
        console[type] = function (...args) {
            const line = args.map(text).join(" ");
            log.push({ type, text: line });
            if (type === "error")
                errors.push("console: " + line);
            return own.apply(console, args);
        };
    }
    window.addEventListener("error", (event) => {
        if (event.target && event.target !== window)
            errors.push("failed to load " + (event.target.src || event.target.href || event.target.tagName));
        else
            errors.push("exception: " + text(event.error ?? event.message));
    }, true);
    window.addEventListener("unhandledrejection", (event) => {
        errors.push("unhandled rejection: " + text(event.reason));
    });
    document.addEventListener("visibilitychange", () => {
        visibility.push({ state: document.visibilityState, uploads: counts.uploads, at: performance.now() });
    });
    const contexts = new Set();
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, attributes) {
        const webgl = /webgl/.test(type);
        if (webgl && ${JSON.stringify(Boolean(preserve))})
            attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
        const context = getContext.call(this, type, attributes);
        if (webgl && context && !contexts.has(context)) {
            contexts.add(context);
            counts.contexts++;
        }
        return context;
    };
    // A browser without WebGL may have neither interface.
    for (const name of ["WebGLRenderingContext", "WebGL2RenderingContext"]) {
        if (typeof window[name] !== "function")
            continue;
        const prototype = window[name].prototype;
        const bound = new WeakMap();
        const { bindTexture, texSubImage2D, deleteTexture } = prototype;
        prototype.bindTexture = function (target, texture) {
            bound.set(this, texture);
            return bindTexture.apply(this, arguments);
        };
        prototype.texSubImage2D = function () {
            counts.uploads++;
            counts.uploaded = bound.get(this);
            return texSubImage2D.apply(this, arguments);
        };
        prototype.deleteTexture = function (texture) {
            if (texture && texture === counts.uploaded)
                counts.deletedUploaded = true;
            return deleteTexture.apply(this, arguments);
        };
    }
    // The canvas's distinct colours as sorted "r,g,b", those with another
    // alpha than 255 counted apart, and a hash of the whole picture.
    function capture() {
        const canvas = document.getElementById("canvas");
        const copy = document.createElement("canvas");
        copy.width = canvas.width;
        copy.height = canvas.height;
        const context = copy.getContext("2d");
        context.drawImage(canvas, 0, 0);
        const data = context.getImageData(0, 0, copy.width, copy.height).data;
        const colours = new Set();
        let translucent = 0;
        let hash = 2166136261;
        for (let i = 0; i < data.length; i += 4) {
            colours.add(data[i] + "," + data[i + 1] + "," + data[i + 2]);
            if (data[i + 3] !== 255)
                translucent++;
            hash = Math.imul(hash ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16), 16777619);
        }
        return { colours: [...colours].sort(), translucent, hash: hash >>> 0 };
    }
    window.__quillimoreTest = { counts, capture, log, errors, visibility };
})();`;
}

// This process as /proc knows it: its pid and its start time, which a
// later process with the same pid does not share.
function processStart(pid) {
    try {
        const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
        return stat.slice(stat.lastIndexOf(")") + 2).split(" ")[19];
    } catch {
        return null;
    }
}

// The processes of this user whose environment points into folder: what a
// browser, its helpers and its X server started there still run.
function processesIn(folder) {
    const wanted = `TMPDIR=${path.join(folder, "tmp")}`;
    const found = [];
    for (const entry of fs.readdirSync("/proc")) {
        if (!/^\d+$/.test(entry) || Number(entry) === process.pid)
            continue;
        try {
            if (fs.readFileSync(`/proc/${entry}/environ`, "latin1").split("\0").includes(wanted))
                found.push(Number(entry));
        } catch {
            // Another user's, or gone already.
        }
    }
    return found;
}

// An X server's socket in /tmp/.X11-unix that no server answers on (its
// server was killed outright): removed. One that answers is left alone, as
// another server may have the display now.
function removeDeadDisplay(display) {
    const socket = `/tmp/.X11-unix/X${display}`;
    if (!Number.isInteger(display) || !fs.existsSync(socket))
        return Promise.resolve(null);
    return new Promise((resolve) => {
        const connection = net.connect(socket);
        const timer = setTimeout(() => { connection.destroy(); resolve(null); }, 2000);
        connection.once("connect", () => { clearTimeout(timer); connection.destroy(); resolve(null); });
        connection.once("error", (error) => {
            clearTimeout(timer);
            if (error.code !== "ECONNREFUSED") {
                resolve(null);
                return;
            }
            try {
                fs.rmSync(socket);
                resolve(socket);
            } catch {
                resolve(null);  // Another user's.
            }
        });
    });
}

// What a test killed outright (SIGKILL, as ctest does at its time limit)
// left: its work folders, whose owner no longer runs, with whatever still
// runs from them and their X server's socket. Once a process for each
// temporary folder, before its first work folder there; each removal is
// said in a line.
const swept = new Set();
async function sweep() {
    const tmp = os.tmpdir();
    if (swept.has(tmp))
        return;
    swept.add(tmp);
    let entries;
    try {
        entries = fs.readdirSync(tmp);
    } catch {
        return;
    }
    for (const entry of entries) {
        if (!/^quillimore-(chromium|firefox|webkit|launch)-/.test(entry))
            continue;
        const folder = path.join(tmp, entry);
        let owner;
        try {
            owner = JSON.parse(fs.readFileSync(path.join(folder, "owner"), "utf8"));
        } catch {
            continue;  // Not one of these tests' work folders, or just made.
        }
        if (processStart(owner.pid) === owner.start)
            continue;  // Its test runs still.
        const left = processesIn(folder);
        // Asked first, so that an X server removes its own socket.
        for (const pid of left) {
            try {
                process.kill(pid, "SIGTERM");
            } catch {
                // Gone already.
            }
        }
        const end = Date.now() + 3000;
        while (processesIn(folder).length && Date.now() < end)
            await sleep(100);
        for (const pid of processesIn(folder)) {
            try {
                process.kill(pid, "SIGKILL");
            } catch {
                // Gone already.
            }
        }
        let socket = null;
        try {
            socket = await removeDeadDisplay(Number(fs.readFileSync(path.join(folder, "display"), "utf8")));
        } catch {
            // No X server of its own, or the socket is another user's.
        }
        fs.rmSync(folder, { recursive: true, force: true });
        const what = [left.length ? `${left.length} of its processes ended` : "",
            socket ? `its X server's socket ${socket} removed` : ""].filter(Boolean).join(", ");
        console.log(`web: removed ${folder}, left by a test that was killed${what ? ` (${what})` : ""}`);
    }
}

// A work folder, quillimore-NAME-XXXXXX in the temporary folder, removed
// however this process ends (a crash or a signal included), or by remove.
// It names the process that made it, so that a later test removes it (the
// sweep, for the NAMEs it knows) if this one is killed outright.
export async function ownedFolder(name) {
    await sweep();
    const work = fs.mkdtempSync(path.join(os.tmpdir(), `quillimore-${name}-`));
    fs.writeFileSync(path.join(work, "owner"),
        JSON.stringify({ pid: process.pid, start: processStart(process.pid) }));
    const remove = () => {
        process.off("exit", remove);
        fs.rmSync(work, { recursive: true, force: true });
    };
    process.on("exit", remove);
    return { work, remove };
}

// A browser's home, profile, cache and temporary folders, all in one owned
// work folder, which is removed when the browser is closed.
async function workFolder(name) {
    const { work, remove } = await ownedFolder(name);
    const folder = (sub) => {
        const dir = path.join(work, sub);
        fs.mkdirSync(dir, { recursive: true });
        return dir;
    };
    const env = {
        ...process.env,
        HOME: folder("home"),
        XDG_CONFIG_HOME: folder("config"),
        XDG_CACHE_HOME: folder("cache"),
        XDG_DATA_HOME: folder("data"),
        XDG_STATE_HOME: folder("state"),
        XDG_RUNTIME_DIR: folder("runtime"),
        TMPDIR: folder("tmp"),
    };
    fs.chmodSync(env.XDG_RUNTIME_DIR, 0o700);
    // The processes started for this browser, stopped if it fails to start.
    const children = [];
    const track = (proc) => {
        children.push(proc);
        return proc;
    };
    const stopAll = async () => {
        for (const proc of children.reverse()) {
            proc.kill();
            await proc.exited;
        }
    };
    return { work, folder, env, remove, track, stopAll };
}

// A test ended by a signal (ctest's time limit, ^C) still runs its exit
// handlers: the browsers are killed and their folders removed.
for (const signal of ["SIGTERM", "SIGINT", "SIGHUP"])
    process.once(signal, () => process.exit(128 + os.constants.signals[signal]));

// The last lines a child wrote, for a report.
function tail(text, lines = 12) {
    return text.trim().split("\n").slice(-lines).join("\n");
}

// The reason a browser gave for ending: its first fatal line, or else its
// last line, without Chromium's "[pid:tid:time:LEVEL:file(line)]" prefix.
function reason(log) {
    const lines = log.split("\n").map((line) => line.trim()).filter(Boolean);
    const line = lines.find((l) => /FATAL|No usable sandbox/.test(l)) ?? lines.at(-1) ?? "";
    return line.replace(/^\[[^\]]*\]\s*/, "");
}

// What to do about a browser that did not start, from its output.
function advice(name, log, error) {
    if (error?.code === "ENOENT")
        return `${name} is not installed: scripts/web installs what scripts/lib/deps.sh's WEB_PACKAGES lists`;
    if (/No usable sandbox|setuid sandbox|user namespace/i.test(log))
        return "Chromium needs a sandbox here: install chromium-sandbox, allow unprivileged user " +
            "namespaces (sysctl kernel.unprivileged_userns_clone=1; in a container, its " +
            "--security-opt), or run as root; or set QUILLIMORE_BROWSER_NO_SANDBOX=1 to run " +
            "Chromium without its sandbox";
    if (/cannot open display|Can't open display|no display/i.test(log))
        return "it found no X server: the tests start Xvfb of their own (package xvfb)";
    return `its last output:\n${tail(log)}`;
}

// program as spawn would find it (on the PATH unless it holds a slash), or
// null.
function found(program, env) {
    const candidates = program.includes("/") ? [program]
        : (env.PATH ?? "").split(":").filter(Boolean).map((dir) => path.join(dir, program));
    return candidates.find((file) => {
        try {
            fs.accessSync(file, fs.constants.X_OK);
            return fs.statSync(file).isFile();
        } catch {
            return false;
        }
    }) ?? null;
}

// A child process whose every stream and failure is looked after: exited
// resolves with { code, signal } or { error } (it could not be started), and
// it is killed if the test itself ends first (with lastSignal). It leads a
// process group of its own, so that killing it kills its helpers too
// (renderers, MiniBrowser). Started through setpriv with lastSignal as its
// parent-death signal, it ends with the test even when the test is killed
// outright and no exit handler runs.
function child(program, args, options, lastSignal = "SIGKILL") {
    let process_;
    const env = options.env ?? process.env;
    const file = found(program, env);
    const setpriv = found("setpriv", process.env);
    if (file === null) {
        const error = Object.assign(new Error(`spawn ${program} ENOENT`), { code: "ENOENT" });
        return { log: () => "", exited: Promise.resolve({ error }), kill() {}, streams: [] };
    }
    try {
        process_ = setpriv
            ? spawn(setpriv, ["--pdeathsig", lastSignal.replace(/^SIG/, ""), "--", file, ...args],
                { ...options, detached: true })
            : spawn(file, args, { ...options, detached: true });
    } catch (error) {
        return { log: () => "", exited: Promise.resolve({ error }), kill() {}, streams: [] };
    }
    let log = "";
    process_.stderr?.setEncoding("utf8");
    process_.stderr?.on("data", (chunk) => { log = (log + chunk).slice(-65536); });
    process_.stdout?.setEncoding("utf8");
    process_.stdout?.on("data", (chunk) => { log = (log + chunk).slice(-65536); });
    // A pipe that breaks as the browser dies: its exit says why.
    for (const stream of process_.stdio)
        stream?.on("error", () => {});
    const exited = new Promise((resolve) => {
        process_.once("error", (error) => resolve({ error }));
        process_.once("exit", (code, signal) => resolve({ code, signal }));
    });
    const kill = (signal = "SIGKILL") => {
        try {
            process.kill(-process_.pid, signal);
        } catch {
            // The group is gone already.
        }
    };
    const last = () => kill(lastSignal);
    process.once("exit", last);
    exited.then(() => process.off("exit", last));
    return { process: process_, log: () => log, exited, kill, streams: process_.stdio };
}

// The StartError for a child that ended (result) or hung, with its own reason
// first and what to do.
function startError(name, proc, result, why) {
    const log = proc.log();
    if (!result)
        return new StartError(`${name} did not start: ${why}\n${advice(name, log)}`);
    const how = result.error ? result.error.message :
        result.signal ? `killed by ${result.signal}` : `exit status ${result.code}`;
    const first = result.error ? how : `${reason(log) || how} (${how})`;
    return new StartError(`${name} could not start: ${first}\n${advice(name, log, result.error)}`);
}

// Waits for ready(ended) and returns what it gives; fails with what the child
// said if it ends first, and kills it if ready fails while it still runs.
async function started(name, proc, ready) {
    let ended = false;
    proc.exited.then(() => { ended = true; });
    try {
        return await Promise.race([ready(() => ended), proc.exited.then(() => { throw new Error("ended"); })]);
    } catch (error) {
        const result = await Promise.race([proc.exited, sleep(error instanceof WaitError ? 200 : 2000)
            .then(() => null)]);
        if (!result) {
            proc.kill();
            await proc.exited;
            // It hung or said what is not its protocol: that is the report.
            if (error instanceof WaitError)
                throw new StartError(`${name} did not start: ${error.message}`);
        }
        throw startError(name, proc, result, error.message);
    }
}

// An X server of its own on a free display, for the browsers that make WebGL
// only with one. It is asked to end (SIGTERM), and killed only if it will
// not: killed outright, it leaves its socket in /tmp/.X11-unix, where only
// its user can remove it, and that display is then lost to other users'
// servers (Weston's XWayland gives up on it).
async function xvfb(work) {
    // XVFB names another server (a stand-in, in the tests of the waits).
    const proc = child(process.env.XVFB ?? "Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24",
        "-nolisten", "tcp", "-noreset"], { env: work.env, stdio: ["ignore", "ignore", "pipe", "pipe"] }, "SIGTERM");
    const display = await started("Xvfb", proc, () => new Promise((resolve, reject) => {
        let text = "";
        const limit = work.deadline - Date.now();
        const timer = setTimeout(() => reject(new WaitError(
            `no display number on its descriptor 3 in ${seconds(limit)}`)), Math.max(limit, 0));
        proc.streams[3].setEncoding("utf8");
        proc.streams[3].on("data", (chunk) => {
            text += chunk;
            if (text.includes("\n")) {
                clearTimeout(timer);
                resolve(`:${text.trim()}`);
            }
        });
    }));
    return {
        display,
        async stop() {
            await stop(proc, () => proc.kill("SIGTERM"));
        },
    };
}

// Runs start(work) with a work folder (and an X server when asked for) that
// are removed again if it fails; the browser it gives removes them on close.
async function withWork(name, needsX, start) {
    const work = await workFolder(name);
    work.deadline = Date.now() + waitLimit();
    let x;
    try {
        if (needsX) {
            x = await xvfb(work);
            work.env.DISPLAY = x.display;
            // For a later test, should this one be killed before it stops it.
            fs.writeFileSync(path.join(work.work, "display"), x.display.slice(1));
        }
        const browser = await start(work);
        const close = browser.close;
        browser.close = async () => {
            try {
                await close();
            } finally {
                await x?.stop();
                work.remove();
            }
        };
        return browser;
    } catch (error) {
        await work.stopAll();
        await x?.stop();
        work.remove();
        throw error;
    }
}

// Stops a browser or an X server: asks it to quit, kills it after 5 s.
async function stop(proc, ask) {
    const gone = await Promise.race([
        Promise.resolve().then(ask).then(() => proc.exited, () => proc.exited),
        sleep(5000).then(() => false),
    ]);
    if (gone === false) {
        proc.kill();
        await proc.exited;
    }
    // Any helper that outlived it.
    proc.kill();
}

// Keys as the WebDriver engines name them.
const webdriverKeys = { Tab: "\uE004", Space: " ", ArrowDown: "\uE015", End: "\uE010" };
// And as Chromium's Input.dispatchKeyEvent wants them.
const chromiumKeys = {
    Tab: { key: "Tab", code: "Tab", windowsVirtualKeyCode: 9 },
    Space: { key: " ", code: "Space", windowsVirtualKeyCode: 32, text: " " },
    ArrowDown: { key: "ArrowDown", code: "ArrowDown", windowsVirtualKeyCode: 40 },
    End: { key: "End", code: "End", windowsVirtualKeyCode: 35 },
};

// A page of the tests: where it is in its browser, and what the test asks of
// it through evaluate (an expression, awaited if it is a promise).
function page(driver, options) {
    const self = {
        evaluate: (expression) => driver.evaluate(expression),
        counts: () => self.evaluate("window.__quillimoreTest ? window.__quillimoreTest.counts : null"),
        capture: () => self.evaluate("window.__quillimoreTest.capture()"),
        errors: () => self.evaluate("window.__quillimoreTest ? window.__quillimoreTest.errors : []"),
        console: () => self.evaluate("window.__quillimoreTest.log"),
        // Frames shown (texture uploads) in ms of real time.
        async framesIn(ms) {
            const before = (await self.counts()).uploads;
            const start = Date.now();
            await sleep(ms);
            const after = (await self.counts()).uploads;
            return { frames: after - before, ms: Date.now() - start };
        },
        exitStatus: () => self.evaluate("document.documentElement ? " +
            "document.documentElement.dataset.exitStatus ?? null : null"),
        output: () => self.evaluate("document.getElementById('output').textContent"),
        // Another tab in front for ms; then this one again. Returns the frames
        // a second the page showed while hidden, from its own record, or null
        // if the engine never hid it.
        async background(ms) {
            await driver.hide();
            await sleep(ms);
            await driver.show();
            const record = await self.evaluate("window.__quillimoreTest.visibility");
            const hidden = record.findIndex((r) => r.state === "hidden");
            const shown = record.findIndex((r, i) => i > hidden && r.state === "visible");
            if (hidden < 0 || shown < 0)
                return null;
            const [from, to] = [record[hidden], record[shown]];
            return ((to.uploads - from.uploads) * 1000) / (to.at - from.at);
        },
        // A key pressed and let go as a user would, into the focused page.
        key: (name) => driver.key(name),
        // Chromium only: a DevTools command for this page.
        send: (method, params) => driver.send(method, params),
        // Firefox and WebKit: the whole page as the screen shows it, a PNG in
        // base64 (Chromium: send Page.captureScreenshot).
        screenshot: () => driver.screenshot(),
        close: () => driver.close(),
        options,
    };
    return self;
}

// The address to open for url with the test's script in it: served pages ask
// the server for it; a page from disk is copied with it into the work folder
// (the single file needs nothing beside it).
function address(url, options, work, count) {
    if (options.instrument === false)
        return url;
    if (url.startsWith("file:")) {
        const file = new URL(url).pathname;
        const copy = path.join(work.folder("pages"), `${count}-${path.basename(decodeURIComponent(file))}`);
        fs.writeFileSync(copy, instrumented(fs.readFileSync(decodeURIComponent(file), "utf8"), options));
        return pathToFileURL(copy).href;
    }
    const target = new URL(url);
    target.searchParams.set("test", JSON.stringify(options));
    return target.href;
}

// Headless Chromium with the DevTools protocol on its descriptors 3
// (commands) and 4 (replies and events), one JSON message ending in a NUL
// byte each.
async function chromium(work, { webgl }) {
    const noSandbox = process.getuid?.() === 0 || process.env.QUILLIMORE_BROWSER_NO_SANDBOX === "1";
    const args = [
        "--headless",
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        ...(noSandbox ? ["--no-sandbox"] : []),
        ...(webgl ? [] : ["--disable-webgl"]),
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--no-default-browser-check",
        "--force-color-profile=srgb",
        `--window-size=${windowSize}`,
        `--user-data-dir=${work.folder("profile")}`,
        "--remote-debugging-pipe",
        "about:blank",
    ];
    const proc = work.track(child(process.env.CHROMIUM ?? "chromium", args,
        { env: work.env, stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] }));

    let nextId = 1;
    const pending = new Map();
    const listeners = new Set();
    let buffer = "";
    const rejectAll = (why) => {
        for (const { reject, method } of pending.values())
            reject(new Error(`${method}: ${why}`));
        pending.clear();
    };
    const [, , , commands, replies] = proc.streams;
    const begun = Date.now();
    // Set once the pipe carried what is not the protocol: every command
    // fails with it from then on.
    let garbled = null;
    replies?.setEncoding("utf8");
    replies?.on("data", (chunk) => {
        if (garbled)
            return;
        buffer += chunk;
        let end;
        while ((end = buffer.indexOf("\0")) >= 0) {
            let message;
            try {
                message = JSON.parse(buffer.slice(0, end));
            } catch {
                const text = buffer.slice(0, end);
                garbled = new WaitError(`no DevTools reply on its pipe in ${seconds(Date.now() - begun)}: it wrote ${
                    JSON.stringify(text.slice(0, 60))}${text.length > 60 ? "..." : ""}, which is not JSON`);
                for (const { reject } of pending.values())
                    reject(garbled);
                pending.clear();
                return;
            }
            buffer = buffer.slice(end + 1);
            if (message.id !== undefined) {
                const waiting = pending.get(message.id);
                if (!waiting)
                    continue;
                pending.delete(message.id);
                if (message.error)
                    waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
                else
                    waiting.resolve(message.result);
            } else {
                for (const listener of listeners)
                    listener(message);
            }
        }
    });
    proc.exited.then((result) => rejectAll(`Chromium ended (${result.error?.message ??
        result.signal ?? result.code}): ${tail(proc.log())}`));
    const send = (method, params = {}, sessionId = undefined, limit = waitLimit()) => {
        if (garbled)
            return Promise.reject(garbled);
        const id = nextId++;
        const message = { id, method, params, ...(sessionId ? { sessionId } : {}) };
        return within(`reply to ${method} on its pipe`, new Promise((resolve, reject) => {
            pending.set(id, { resolve, reject, method });
            commands.write(JSON.stringify(message) + "\0", (error) => {
                if (error && pending.delete(id))
                    reject(new Error(`${method}: ${error.message}`));
            });
        }), limit).finally(() => pending.delete(id));
    };
    const { product } = await started("Chromium", proc,
        () => send("Browser.getVersion", {}, undefined, work.deadline - Date.now()));

    let count = 0;
    const browser = {
        version: product,
        send,
        async open(url, options = {}) {
            const { targetId } = await send("Target.createTarget", { url: "about:blank" });
            const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
            const on = (method, params) => send(method, params, sessionId);
            let front;
            const driver = {
                send: on,
                async evaluate(expression) {
                    const reply = await on("Runtime.evaluate",
                        { expression, returnByValue: true, awaitPromise: true });
                    if (reply.exceptionDetails)
                        fail(`${expression}: ${reply.exceptionDetails.exception?.description ??
                            reply.exceptionDetails.text}`);
                    return reply.result.value;
                },
                async hide() {
                    front = await send("Target.createTarget", { url: "about:blank" });
                    await send("Target.activateTarget", { targetId: front.targetId });
                },
                async show() {
                    await send("Target.activateTarget", { targetId });
                    await send("Target.closeTarget", { targetId: front.targetId });
                },
                async key(name) {
                    for (const type of ["keyDown", "keyUp"])
                        await on("Input.dispatchKeyEvent", { type, ...chromiumKeys[name],
                            ...(type === "keyUp" ? { text: undefined } : {}) });
                },
                close: () => send("Target.closeTarget", { targetId }),
            };
            await on("Page.enable");
            await on("Page.navigate", { url: address(url, options, work, ++count) });
            await on("Page.bringToFront");
            return page(driver, options);
        },
        close: () => stop(proc, () => send("Browser.close")),
    };
    return browser;
}

// The W3C WebDriver commands that the Firefox and WebKit drivers share,
// over a call(method, path, body) of each driver's own.
async function webdriver(call, work, keyUpValue = (value) => value) {
    // The first window stays open, to be current between pages.
    const home = await call("GET", "/window");
    let current = home;
    let count = 0;
    const use = async (handle) => {
        if (current !== handle) {
            await call("POST", "/window", { handle });
            current = handle;
        }
    };
    return {
        async open(url, options = {}) {
            const { handle } = await call("POST", "/window/new", { type: "tab" });
            await use(handle);
            await call("POST", "/url", { url: address(url, options, work, ++count) });
            let front;
            const driver = {
                async evaluate(expression) {
                    await use(handle);
                    return call("POST", "/execute/sync", { script: `return (${expression});`, args: [] });
                },
                async hide() {
                    front = (await call("POST", "/window/new", { type: "tab" })).handle;
                    await use(front);
                },
                async show() {
                    await use(front);
                    await call("DELETE", "/window");
                    current = null;
                    await use(handle);
                },
                async screenshot() {
                    await use(handle);
                    return call("GET", "/screenshot");
                },
                async key(name) {
                    await use(handle);
                    const value = webdriverKeys[name];
                    await call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions: [
                        { type: "keyDown", value }, { type: "keyUp", value: keyUpValue(value) }] }] });
                    await call("DELETE", "/actions");
                },
                async close() {
                    await use(handle);
                    await call("DELETE", "/window");
                    current = null;
                    await use(home);
                },
            };
            return page(driver, options);
        },
    };
}

// Firefox with a fresh profile whose user.js turns Marionette on at a port of
// its choice (written back to MarionetteActivePort), headless on the X
// server. Marionette speaks JSON, each message "LENGTH:" and that many bytes:
// [0, id, command, parameters] out, [1, id, error, result] back.
async function firefox(work, { webgl }) {
    const profile = work.folder("profile");
    const prefs = {
        "marionette.port": 0,
        "webgl.disabled": !webgl,
        "browser.shell.checkDefaultBrowser": false,
        "browser.startup.page": 0,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.aboutwelcome.enabled": false,
        "datareporting.policy.dataSubmissionEnabled": false,
        "toolkit.telemetry.reportingpolicy.firstRun": false,
        "app.update.disabledForTesting": true,
        "extensions.update.enabled": false,
        // Nothing but 127.0.0.1 (never proxied) is reached.
        "network.proxy.type": 1,
        "network.proxy.http": "127.0.0.1",
        "network.proxy.http_port": 9,
        "network.proxy.ssl": "127.0.0.1",
        "network.proxy.ssl_port": 9,
        "services.settings.server": "http://127.0.0.1:9/",
        // A file page may read files beside it, as the single file needs not.
        "security.fileuri.strict_origin_policy": true,
    };
    fs.writeFileSync(path.join(profile, "user.js"), Object.entries(prefs)
        .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join(""));
    const proc = work.track(child(process.env.FIREFOX ?? "firefox-esr",
        ["--headless", "--marionette", "--no-remote", "--profile", profile, "about:blank"],
        { env: { ...work.env, MOZ_CRASHREPORTER_DISABLE: "1" }, stdio: ["ignore", "pipe", "pipe"] }));
    const portFile = path.join(profile, "MarionetteActivePort");
    const port = await started("Firefox", proc, (ended) => pollWithin(
        "Marionette port in MarionetteActivePort",
        () => ended() || (fs.existsSync(portFile) && Number(fs.readFileSync(portFile, "utf8").trim())),
        work.deadline - Date.now()));

    const socket = net.connect(port, "127.0.0.1");
    let nextId = 1;
    const pending = new Map();
    let buffer = Buffer.alloc(0);
    let greeted;
    const greeting = new Promise((resolve) => { greeted = resolve; });
    const rejectAll = (why) => {
        for (const { reject, command } of pending.values())
            reject(new Error(`${command}: ${why}`));
        pending.clear();
    };
    socket.on("error", (error) => rejectAll(`Marionette: ${error.message}`));
    socket.on("close", () => rejectAll(`Marionette closed: ${tail(proc.log())}`));
    socket.on("data", (chunk) => {
        buffer = Buffer.concat([buffer, chunk]);
        for (;;) {
            const colon = buffer.indexOf(":");
            if (colon < 0)
                return;
            const length = Number(buffer.subarray(0, colon).toString());
            if (buffer.length < colon + 1 + length)
                return;
            const message = JSON.parse(buffer.subarray(colon + 1, colon + 1 + length).toString("utf8"));
            buffer = buffer.subarray(colon + 1 + length);
            if (!Array.isArray(message)) {
                greeted(message);
                continue;
            }
            const [, id, error, result] = message;
            const waiting = pending.get(id);
            if (!waiting)
                continue;
            pending.delete(id);
            if (error)
                waiting.reject(new Error(`${waiting.command}: ${error.error}: ${error.message}`));
            else
                waiting.resolve(result);
        }
    });
    const send = (command, params = {}, limit = waitLimit()) => {
        const id = nextId++;
        return within(`reply to ${command} from Marionette`, new Promise((resolve, reject) => {
            pending.set(id, { resolve, reject, command });
            const body = Buffer.from(JSON.stringify([0, id, command, params]), "utf8");
            socket.write(`${body.length}:`);
            socket.write(body);
        }), limit).finally(() => pending.delete(id));
    };
    await started("Firefox", proc, () => within(`Marionette greeting on port ${port}`, greeting,
        work.deadline - Date.now()));
    const { capabilities } = await started("Firefox", proc, () => send("WebDriver:NewSession",
        { strictFileInteractability: true }, work.deadline - Date.now()));
    // The W3C paths, as Marionette's commands.
    const commands = {
        "POST /window/new": ["WebDriver:NewWindow", (body) => ({ ...body, focus: true })],
        "POST /window": ["WebDriver:SwitchToWindow", (body) => ({ ...body, focus: true })],
        "DELETE /window": ["WebDriver:CloseWindow"],
        "GET /window": ["WebDriver:GetWindowHandle"],
        "POST /url": ["WebDriver:Navigate"],
        "POST /execute/sync": ["WebDriver:ExecuteScript"],
        "POST /actions": ["WebDriver:PerformActions"],
        "DELETE /actions": ["WebDriver:ReleaseActions"],
        "GET /screenshot": ["WebDriver:TakeScreenshot", () => ({ full: true, hash: false })],
    };
    const call = async (method, where, body = {}) => {
        const [command, shape = (b) => b] = commands[`${method} ${where}`];
        const result = await send(command, shape(body));
        return result && typeof result === "object" && "value" in result ? result.value : result;
    };
    const browser = await webdriver(call, work);
    browser.version = `${capabilities.browserName} ${capabilities.browserVersion}`;
    browser.close = () => stop(proc, async () => {
        await send("Marionette:Quit", { flags: ["eForceQuit"] }).catch(() => {});
        socket.destroy();
    });
    return browser;
}

// A free TCP port on 127.0.0.1, for a server that needs to be told one.
function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.once("error", reject);
        server.listen(0, "127.0.0.1", () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

// An HTTP request with a JSON body and reply: { status, reply } (the reply
// parsed), or a WaitError naming what after ms, and the request given up.
// Not fetch: Node.js 18's fetch holds what a request's abort signal aborts
// only weakly, so that a limit given to it as a signal (AbortSignal.timeout,
// or a controller's) stops working once garbage is collected, and a wait on a
// server that never answers never ends. The limit here is a timer of its own
// (within's), which the event loop holds until it is cleared.
function requestJson(what, url, method, body, ms) {
    let outgoing;
    const reply = new Promise((resolve, reject) => {
        const data = body === undefined ? null : Buffer.from(JSON.stringify(body), "utf8");
        const headers = data === null ? {} : { "Content-Type": "application/json", "Content-Length": data.length };
        outgoing = http.request(url, { method, headers }, (response) => {
            const chunks = [];
            response.on("data", (chunk) => chunks.push(chunk));
            response.on("error", reject);
            response.on("end", () => {
                try {
                    resolve({ status: response.statusCode, reply: JSON.parse(Buffer.concat(chunks).toString("utf8")) });
                } catch (error) {
                    reject(error);
                }
            });
        });
        outgoing.on("error", reject);
        outgoing.end(data ?? undefined);
    });
    return within(what, reply, ms).catch((error) => {
        outgoing.destroy();
        throw error;
    });
}

// WebKit: WebKitWebDriver on 127.0.0.1, starting MiniBrowser on the X server
// in automation mode (without --automation a new session never comes).
async function webkit(work, { webgl }) {
    const minibrowser = process.env.MINIBROWSER;
    if (!minibrowser)
        throw new StartError("WebKit could not start: MINIBROWSER names no MiniBrowser\n" +
            "it comes with libwebkit2gtk-4.1-0, in /usr/lib/<arch>/webkit2gtk-4.1/");
    const port = await freePort();
    const proc = work.track(child(process.env.WEBKIT_DRIVER ?? "WebKitWebDriver",
        [`--port=${port}`, "--host=127.0.0.1"], { env: work.env, stdio: ["ignore", "pipe", "pipe"] }));
    const base = `http://127.0.0.1:${port}`;
    const request = async (method, where, body, limit = waitLimit()) => {
        const { status, reply } = await requestJson(`reply to ${method} ${where} from WebKitWebDriver`,
            base + where, method, body, limit);
        const value = reply?.value;
        if (status < 200 || status > 299)
            fail(`${method} ${where}: ${value?.error}: ${value?.message}`);
        return value;
    };
    await started("WebKitWebDriver", proc, (ended) => pollWithin("ready reply to GET /status", () =>
        ended() || request("GET", "/status", undefined, 1000).then((v) => v?.ready, () => false),
        work.deadline - Date.now()));
    let session;
    try {
        session = await request("POST", "/session", { capabilities: { alwaysMatch: {
            "webkitgtk:browserOptions": { binary: minibrowser,
                args: ["--automation", `--enable-webgl=${webgl}`] },
        } } }, work.deadline - Date.now());
    } catch (error) {
        if (error instanceof WaitError)
            throw new StartError(`WebKit did not start: ${error.message}`);
        throw new StartError(`WebKit could not start: ${error.message}\n${advice("MiniBrowser", proc.log())}`);
    }
    const id = session.sessionId;
    const call = (method, where, body) => request(method, `/session/${id}${where}`,
        body ?? (method === "POST" ? {} : undefined));
    const browser = await webdriver(call, work);
    browser.version = `${session.capabilities.browserName} ${session.capabilities.browserVersion}`;
    browser.close = () => stop(proc, async () => {
        await request("DELETE", `/session/${id}`).catch(() => {});
        proc.process.kill("SIGTERM");
    });
    return browser;
}

const launchers = {
    chromium: [false, chromium],
    firefox: [true, firefox],
    webkit: [true, webkit],
};

// The engine's browser, with WebGL or without.
export function launch({ webgl = true, name = engine } = {}) {
    const launcher = launchers[name];
    if (!launcher)
        throw new StartError(`WEB_ENGINE ${JSON.stringify(name)}: not one of ${Object.keys(launchers).join(", ")}`);
    const [needsX, start] = launcher;
    return withWork(name, needsX, (work) => start(work, { webgl }));
}

// Runs the test body with a server and a browser, closing both however it
// ends; prints the failure and sets the exit status. A browser that cannot
// start is reported by its own reason, first.
export async function run(name, body, { webgl = true, serverOptions } = {}) {
    const label = `${name} (${engine})`;
    const server = await serve(root, serverOptions);
    let browser;
    try {
        browser = await launch({ webgl });
        console.log(`${label}: ${browser.version}`);
        await body({ browser, origin: server.origin });
        console.log(`${label}: passed`);
    } catch (error) {
        console.error(`${label}: FAILED: ${error instanceof StartError ? error.message
            : error instanceof WaitError ? `${engine}: ${error.message}` : error.stack ?? error}`);
        process.exitCode = 1;
    } finally {
        if (browser)
            await browser.close();
        await server.close();
    }
}
