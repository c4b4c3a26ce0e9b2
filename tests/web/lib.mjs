// SPDX-License-Identifier: MIT
// lib.mjs: what the browser tests share. A static server on 127.0.0.1 for the
// build folder, headless Chromium driven through its DevTools protocol over a
// pipe (no WebSocket, no driver library), and the page opened with the
// test's own script run before the page's: a fixed clock, and a count of the
// WebGL contexts, the texture uploads (one a frame) and the textures deleted.
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

export const root = process.env.WEB_ROOT ?? path.resolve("build-web");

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

// Serves the folder on 127.0.0.1, on a port of the system's choice.
export function serve(folder = root) {
    const server = http.createServer((request, response) => {
        let name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
        if (name.endsWith("/"))
            name += "index.html";
        const file = path.join(folder, path.normalize(name));
        if (!file.startsWith(folder + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404).end();
                return;
            }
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
            resolve({
                origin: `http://127.0.0.1:${server.address().port}`,
                close: () => new Promise((done) => server.close(done)),
            });
        });
    });
}

// Headless Chromium with a fresh profile, and the DevTools protocol on its
// descriptors 3 (commands) and 4 (replies and events), one JSON message
// ending in a NUL byte each. Its home, XDG and temporary folders are in one
// work folder with the profile (it writes crash reports, sound settings and
// temporary files there), removed when it is closed.
export async function launch(flags = []) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "quillimore-chromium-"));
    const folder = (name) => {
        const dir = path.join(work, name);
        fs.mkdirSync(dir);
        return dir;
    };
    const profile = folder("profile");
    const env = {
        ...process.env,
        HOME: folder("home"),
        XDG_CONFIG_HOME: folder("config"),
        XDG_CACHE_HOME: folder("cache"),
        XDG_DATA_HOME: folder("data"),
        TMPDIR: folder("tmp"),
    };
    const args = [
        "--headless",
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--no-default-browser-check",
        "--force-color-profile=srgb",
        `--window-size=${windowSize}`,
        `--user-data-dir=${profile}`,
        "--remote-debugging-pipe",
        ...flags,
        "about:blank",
    ];
    const child = spawn(process.env.CHROMIUM ?? "chromium", args, {
        env,
        stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
    });
    // Not left running if the test itself is ended.
    const kill = () => child.kill("SIGKILL");
    process.once("exit", kill);
    let log = "";
    child.stderr.on("data", (chunk) => { log += chunk; });
    const exited = new Promise((resolve) => child.once("exit", resolve));

    let nextId = 1;
    const pending = new Map();
    const listeners = new Set();
    let buffer = "";
    child.stdio[4].setEncoding("utf8");
    child.stdio[4].on("data", (chunk) => {
        buffer += chunk;
        let end;
        while ((end = buffer.indexOf("\0")) >= 0) {
            const message = JSON.parse(buffer.slice(0, end));
            buffer = buffer.slice(end + 1);
            if (message.id !== undefined) {
                const { resolve, reject, method } = pending.get(message.id);
                pending.delete(message.id);
                if (message.error)
                    reject(new Error(`${method}: ${message.error.message}`));
                else
                    resolve(message.result);
            } else {
                for (const listener of listeners)
                    listener(message);
            }
        }
    });
    exited.then((code) => {
        for (const { reject, method } of pending.values())
            reject(new Error(`${method}: Chromium exited (${code}): ${log.slice(-2000)}`));
        pending.clear();
    });

    const browser = {
        send(method, params = {}, sessionId = undefined) {
            const id = nextId++;
            const message = { id, method, params, ...(sessionId ? { sessionId } : {}) };
            return new Promise((resolve, reject) => {
                pending.set(id, { resolve, reject, method });
                child.stdio[3].write(JSON.stringify(message) + "\0");
            });
        },
        listen(listener) {
            listeners.add(listener);
        },
        async close() {
            const gone = await Promise.race([
                browser.send("Browser.close").then(() => exited, () => exited),
                sleep(5000).then(() => false),
            ]);
            if (gone === false) {
                child.kill("SIGKILL");
                await exited;
            }
            process.off("exit", kill);
            fs.rmSync(work, { recursive: true, force: true });
        },
    };
    return browser;
}

// The test's script, run in the page before any of the page's own.
function instrumentation({ clock, preserve }) {
    return `(() => {
    const fixed = ${JSON.stringify(clock ?? null)};
    // Stopped, not only set: the program reads the clock after the
    // WebAssembly has compiled, which may take more than a second.
    if (fixed !== null)
        Date.now = () => fixed;
    const counts = { contexts: 0, uploads: 0, uploaded: null, deletedUploaded: false };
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
    for (const prototype of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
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
    window.__quillimoreTest = { counts, capture };
})();`;
}

// A page in a new tab: console messages, exceptions and the browser's own
// error log are collected from the start.
export async function open(browser, url, options = {}) {
    const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await browser.send("Target.attachToTarget", { targetId, flatten: true });
    const page = {
        targetId,
        console: [],
        errors: [],
        send: (method, params) => browser.send(method, params, sessionId),
        async evaluate(expression) {
            const reply = await page.send("Runtime.evaluate",
                { expression, returnByValue: true, awaitPromise: true });
            if (reply.exceptionDetails)
                fail(`${expression}: ${reply.exceptionDetails.exception?.description ??
                    reply.exceptionDetails.text}`);
            return reply.result.value;
        },
        counts: () => page.evaluate("window.__quillimoreTest && window.__quillimoreTest.counts"),
        capture: () => page.evaluate("window.__quillimoreTest.capture()"),
        // Frames shown (texture uploads) in ms of real time.
        async framesIn(ms) {
            const before = (await page.counts()).uploads;
            const start = Date.now();
            await sleep(ms);
            const after = (await page.counts()).uploads;
            return { frames: after - before, ms: Date.now() - start };
        },
        exitStatus: () => page.evaluate("document.documentElement?.dataset.exitStatus ?? null"),
        output: () => page.evaluate("document.getElementById('output').textContent"),
        close: () => browser.send("Target.closeTarget", { targetId }),
    };
    browser.listen((message) => {
        if (message.sessionId !== sessionId)
            return;
        const { method, params } = message;
        if (method === "Runtime.consoleAPICalled") {
            const text = params.args.map((arg) => arg.value ?? arg.description ?? "").join(" ");
            page.console.push({ type: params.type, text });
            if (params.type === "error")
                page.errors.push(`console: ${text}`);
        } else if (method === "Runtime.exceptionThrown") {
            page.errors.push(`exception: ${params.exceptionDetails.exception?.description ??
                params.exceptionDetails.text}`);
        } else if (method === "Log.entryAdded" && params.entry.level === "error") {
            page.errors.push(`log: ${params.entry.text} ${params.entry.url ?? ""}`);
        }
    });
    await page.send("Runtime.enable");
    await page.send("Log.enable");
    await page.send("Page.enable");
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: instrumentation(options) });
    await page.send("Page.navigate", { url });
    return page;
}

// Runs the test body with a server and a browser, closing both however it
// ends; prints the failure and sets the exit status.
export async function run(name, flags, body) {
    const server = await serve();
    let browser;
    try {
        browser = await launch(flags);
        await body({ browser, origin: server.origin });
        console.log(`${name}: passed`);
    } catch (error) {
        console.error(`${name}: FAILED: ${error.stack ?? error}`);
        process.exitCode = 1;
    } finally {
        if (browser)
            await browser.close();
        await server.close();
    }
}
