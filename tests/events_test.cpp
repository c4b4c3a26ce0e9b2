// SPDX-License-Identifier: MIT
// events_test.cpp: one event per Poll, and the quit flag
#include <gtest/gtest.h>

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
