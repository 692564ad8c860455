#pragma once
// Which of the five guides have been shown (stored, so each is shown once) and which is on screen now.

#include "game/data/BoolData.h"

class GuideData {
public:
    GuideData() = delete;

    // Stored only when the first-play guide ends, so leaving the game during it shows it again.
    static inline BoolData IsGuidedPlay{"IsGuidedPlay", false};
    // The others are stored when they start; a prop's button is usable from then on.
    static inline BoolData IsGuidedPaypel{"IsGuidedPaypel", false};
    static inline BoolData IsGuidedUndo{"IsGuidedUndo", false};
    static inline BoolData IsGuidedRemind{"IsGuidedRemind", false};
    static inline BoolData IsGuidedRefresh{"IsGuidedRefresh", false};

    static inline bool IsGuidingPlay = false;
    static inline bool IsGuidingPaypel = false;
    static inline bool IsGuidingUndo = false;
    static inline bool IsGuidingRemind = false;
    static inline bool IsGuidingRefresh = false;
};
