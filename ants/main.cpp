// SPDX-License-Identifier: MIT
// main.cpp: Langton's ants on one canvas, shown live until the window is
// closed
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "ant_rule.h"
#include "ant_setup.h"
#include "canvas.h"
#include "descriptors.h"
#include "events.h"
#include "program.h"

// SDL's entry shim, where a platform has one, calls this with the arguments
// already converted. They are not used.
int main(int argc, char* argv[])
{
    // Before anything opens a file or a connection, which could otherwise
    // take the number of a closed standard output and get its text.
    OpenStandardDescriptors();
    static_cast<void>(argc);
    static_cast<void>(argv);

    std::int32_t antX[kAntCount];
    std::int32_t antY[kAntCount];
    std::int32_t antDir[kAntCount];
    CColor antColor[kAntCount];

    // Initialization
    canvas.Init(kTitle, kGridWidth, kGridHeight);
    canvas.CreateBuffer();
    // The new buffer holds word 0, which the ants would take for marked cells.
    canvas.Clear(CColor(0, 0, 0, 255));
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    PlaceAnts(kAntCount, antX, antY, antDir, antColor);

    // Main loop: the frame that takes the quit event is still finished.
    while (!events.IsQuit()) {
        // Unrolled, the ants' steps overlap in the processor.
        QUILLIMORE_UNROLL(kAntCount)
        for (std::int32_t i = 0; i < kAntCount; ++i)
            MoveAnt(antX[i], antY[i], antDir[i], antColor[i]);
        events.Poll();
        canvas.Present();
        events.Delay(kFrameDelayMs);
    }

    // De-Initialization
    canvas.Destroy();
    return 0;
}
