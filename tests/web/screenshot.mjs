// SPDX-License-Identifier: MIT
// screenshot.mjs: the served page as headless Chromium shows it after SECONDS
// of running, as a PNG file.
//   node tests/web/screenshot.mjs OUTPUT [SECONDS]    (WEB_ROOT: default build-web)
import fs from "node:fs";
import { launch, serve, sleep, waitFor } from "./lib.mjs";

const [output, seconds = "30"] = process.argv.slice(2);
if (!output) {
    console.error("usage: node tests/web/screenshot.mjs OUTPUT [SECONDS]");
    process.exit(2);
}
const server = await serve();
const browser = await launch({ name: "chromium" });
try {
    const page = await browser.open(`${server.origin}/`);
    // The page's whole height, with no scroll bar.
    await page.send("Emulation.setDeviceMetricsOverride",
        { width: 672, height: 552, deviceScaleFactor: 1, mobile: false });
    await waitFor("frames", async () => (await page.counts())?.uploads >= 1);
    await sleep(Number(seconds) * 1000);
    const { data } = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(output, Buffer.from(data, "base64"));
} finally {
    await browser.close();
    await server.close();
}
