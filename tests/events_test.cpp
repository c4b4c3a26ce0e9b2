// SPDX-License-Identifier: MIT
// events_test.cpp: one event per Poll, and the quit flag
#include <gtest/gtest.h>

#include "canvas.h"
#include "events.h"

// Tests that a quit behind five other events is taken by the sixth Poll, and
// that the flag then stays set.
TEST(EventsTest, QuitIsTakenInQueueOrder)
{
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(1, SDL_PushEvent(&event));
    event.type = SDL_QUIT;
    ASSERT_EQ(1, SDL_PushEvent(&event));

    CEvents e;
    EXPECT_FALSE(e.IsQuit());
    for (int poll = 1; poll <= 5; ++poll) {
        e.Poll();
        EXPECT_FALSE(e.IsQuit()) << "after poll " << poll;
    }
    e.Poll();
    EXPECT_TRUE(e.IsQuit());

    // An empty queue, and later events, leave it set.
    e.Poll();
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
    e.Poll();
    EXPECT_TRUE(e.IsQuit());

    SDL_Quit();
}

// Tests that after CCanvas::Init the pointer's motion never enters the queue,
// while user events and SDL_QUIT still do and are taken in order; and that
// text input, which SDL's start turns on, is off again.
TEST(EventsTest, InputIsKeptOutOfTheQueue)
{
    CCanvas c;
    c.Init("events test", 64, 48);
    EXPECT_EQ(SDL_IGNORE, SDL_EventState(SDL_TEXTINPUT, SDL_QUERY));
    EXPECT_EQ(SDL_ENABLE, SDL_EventState(SDL_WINDOWEVENT, SDL_QUERY));
    // The dummy driver cannot move a pointer, so SDL reports the move itself,
    // as it would one from a real mouse. The first move gives the window the
    // pointer, which is a window event.
    SDL_WarpMouseInWindow(c.window, 1, 1);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_WarpMouseInWindow(c.window, 20, 10);
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    ASSERT_EQ(1, SDL_PushEvent(&event));
    event.type = SDL_QUIT;
    ASSERT_EQ(1, SDL_PushEvent(&event));
    CEvents e;
    e.Poll();
    EXPECT_FALSE(e.IsQuit()) << "the user event comes first";
    e.Poll();
    EXPECT_TRUE(e.IsQuit()) << "then the quit, with no motion before either";

    // Where motion is let in, the same move is queued.
    SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
    SDL_WarpMouseInWindow(c.window, 30, 40);
    EXPECT_EQ(1, SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION));
    c.Destroy();
}
