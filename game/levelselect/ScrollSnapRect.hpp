#pragma once
#include <vector>

#include "engine/Component.hpp"
#include "engine/DragHandler.hpp"
#include "engine/Image.hpp"
#include "engine/Math.hpp"
#include "engine/Resources.hpp"
#include "engine/Task.hpp"
#include "engine/Text.hpp"
#include "game/progress/SharedState.hpp"

namespace dw {

class Node;
class ScrollRect;

// The level pager. It turns the scroll area on its node into pages that always come to rest
// on exactly one: it lays the level cards out side by side, opens on the level saved in
// "SelectPage", snaps to the nearest page when the finger lifts, turns one page on a fast
// swipe and wraps around at both ends. The current page is the selected level, which the
// gameplay scene reads to load the level and advances for the next one. Only the cards in
// view and their neighbours are active, so a pack of thousands costs a frame what ten cost.
class ScrollSnapRect : public Component, public DragHandler {
public:
    int startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;   // seconds of real time
    int fastSwipeThresholdDistance = 100;  // container units
    float decelerationRate = 10;           // per second
    Node* prevButton = nullptr;
    Node* nextButton = nullptr;
    Sprite unselectedPage;
    Sprite selectedPage;
    Node* pageSelectionIcons = nullptr;
    Text* LvlText = nullptr;
    bool IsLastFirst = false;
    bool isLock = false;

    // Rate of the wrap-around jump, and how close a snap comes before it lands exactly.
    static constexpr float fastLerpRate = 28;
    static constexpr float stopDistanceSquared = 0.25f;

    void SetPagePositions();
    void SetPage(int aPageIndex);
    void LerpToPage(int aPageIndex);
    void NextScreen();
    void PreviousScreen();
    int GetNearestPage() const;
    void InitPageSelection();
    void SetPageSelection(int aPageIndex);
    void StartBtnClick();

    int currentPage() const { return _currentPage; }
    int pageCount() const { return _pageCount; }
    bool lerping() const { return _lerp; }

    void start() override;
    void update() override;
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;

private:
    Task waitLoadScene();
    void showCardsInView();
    int clampPage(int aPageIndex) const;
    bool isFastSwipe(float distance) const;

    int _fastSwipeThresholdMaxLimit = 0;
    ScrollRect* _scrollRectComponent = nullptr;
    Node* _scrollRectRect = nullptr;
    Node* _container = nullptr;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    Vec2 _lerpTo;
    std::vector<Vec2> _pagePositions;
    bool _dragging = false;
    int _prefetchedPage = -1;  // the page at rest whose level's pictures were asked for
    // Real time is a double here: the fast-swipe test compares differences of it, and a
    // float of a clock that has run for minutes loses the milliseconds that test is about.
    double _timeStamp = 0;
    Vec2 _startPosition;
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<Image*> _pageSelectionImages;
    // The cards left active last frame: those in view and one on each side (-1: none yet).
    int _activeFirst = -1;
    int _activeLast = -1;
};

}  // namespace dw
