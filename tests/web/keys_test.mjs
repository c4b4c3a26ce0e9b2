// SPDX-License-Identifier: MIT
// keys_test.mjs: the program reads no keys, so the page leaves every key to
// the browser. On a page made taller than the window (the fixture), Space,
// ArrowDown and End pressed as a user would are not cancelled and scroll it,
// and Tab moves the focus to a button; keys the test cannot press for real
// (F5 would reload, Backspace go back) are dispatched and not cancelled
// either; and the picture goes on all the while.
import { engine, fail, run, sleep, waitFor } from "./lib.mjs";

// WebKitWebDriver's keys reach the page's listeners but do nothing more
// (no scrolling, no focus), so there only the listeners' view is checked.
const defaults = engine !== "webkit";

await run("keys", async ({ browser, origin }) => {
    const page = await browser.open(`${origin}/`);
    await waitFor("frames", async () => (await page.counts())?.uploads >= 100);
    // Listening after the program, which has started: it sees each key last.
    await page.evaluate(`(() => {
        document.body.style.paddingBottom = "4000px";
        const button = document.createElement("button");
        button.id = "probe";
        button.textContent = "probe";
        document.body.prepend(button);
        window.__keys = [];
        window.addEventListener("keydown", (event) => window.__keys.push(event.defaultPrevented));
        return true;
    })()`);
    const reset = "(window.scrollTo(0, 0), document.activeElement.blur(), window.__keys = [], true)";

    for (const key of ["Space", "ArrowDown", "End", "Tab"]) {
        await page.evaluate(reset);
        await sleep(200);
        await page.key(key);
        const seen = await waitFor(`${key} to arrive`, () => page.evaluate("window.__keys.length && window.__keys"));
        if (seen[0])
            fail(`the page cancelled ${key}`);
        if (!defaults)
            continue;
        if (key === "Tab") {
            const focused = await waitFor("Tab to move the focus", () =>
                page.evaluate("document.activeElement && document.activeElement.id"), 3000).catch(() => "");
            if (focused !== "probe")
                fail(`Tab did not move the focus to the button (${JSON.stringify(focused)})`);
        } else {
            const scrolled = await waitFor(`${key} to scroll`, () => page.evaluate("window.scrollY"), 3000)
                .catch(() => 0);
            if (!scrolled)
                fail(`${key} did not scroll the page`);
            console.log(`keys (${engine}): ${key} scrolled ${scrolled} px`);
        }
    }
    if (!defaults)
        console.log(`keys (${engine}): the driver performs no key's default action: ` +
            "only checked that none was cancelled");

    const cancelled = await page.evaluate(`[
            ["F5", "F5", 116], ["Backspace", "Backspace", 8], ["a", "KeyA", 65], ["Tab", "Tab", 9],
            [" ", "Space", 32], ["PageDown", "PageDown", 34], ["F11", "F11", 122]]
        .filter(([key, code, keyCode]) => !document.activeElement.dispatchEvent(new KeyboardEvent(
            "keydown", { key, code, keyCode, bubbles: true, cancelable: true })))
        .map(([key]) => key)`);
    if (cancelled.length)
        fail(`the page cancelled ${cancelled.join(", ")}`);

    const frames = await page.framesIn(1000);
    if (frames.frames === 0)
        fail("the picture stopped after the keys");
    const errors = await page.errors();
    if (errors.length)
        fail(`errors:\n${errors.join("\n")}`);
});
