#pragma once
// How well a note was hit, by its lateness.
enum class NoteRating : int { Perfect = 0, Good = 1, OK = 2 };

inline const char* ToString(NoteRating rating) {
    switch (rating) {
        case NoteRating::Perfect: return "Perfect";
        case NoteRating::Good: return "Good";
        case NoteRating::OK: return "OK";
    }
    return "OK";
}
