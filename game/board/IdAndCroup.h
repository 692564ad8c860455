#pragma once
// A tile group of a level file with the number of whole sets of three it holds, while faces are
// allotted; the comparison orders groups by their set count.

struct IdAndCroup {
    // A non-zero tile group of the level file.
    int Id = 0;
    // The group's tile count divided by 3, rounded down.
    int Group = 0;

    bool operator==(const IdAndCroup&) const = default;

    // Negative, zero or positive by Group ascending; the face allotment sorts with it negated.
    int CompareTo(const IdAndCroup& other) const;
};
