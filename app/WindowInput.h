#pragma once
// The window's mouse, touch screen, keys and focus as the engine's input.
union SDL_Event;
struct SDL_Window;

void FeedWindowEvent(const SDL_Event& event, SDL_Window* window);
