// SPDX-License-Identifier: MIT
// quit_test.mjs: the program built with a hook that queues SDL_QUIT through
// SDL_PushEvent, as the desktop's close request does. The frame loop ends,
// the uploaded texture is deleted, and the status is 0, with nothing printed.
import { fail, run, sleep, waitFor } from "./lib.mjs";

await run("quit", async ({ browser, origin }) => {
    const page = await browser.open(`${origin}/tests/web/quit.html`);
    await waitFor("frames", async () => (await page.counts())?.uploads >= 50);
    if (await page.exitStatus() !== null)
        fail("ended before the quit request");
    const pushed = await page.evaluate("Module._quillimore_push_quit()");
    if (pushed !== 1)
        fail(`SDL_PushEvent returned ${pushed}`);
    const status = await waitFor("the exit status", () => page.exitStatus(), 5000);
    if (status !== "0")
        fail(`exit status ${status}, not 0`);
    const counts = await page.counts();
    if (!counts.deletedUploaded)
        fail("the texture was not deleted");
    await sleep(500);
    if ((await page.counts()).uploads !== counts.uploads)
        fail("frames went on after the end");
    const output = await page.output();
    if (output !== "")
        fail(`output ${JSON.stringify(output)}`);
    const errors = await page.errors();
    if (errors.length)
        fail(`errors:\n${errors.join("\n")}`);
});
