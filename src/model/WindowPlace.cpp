#include "model/WindowPlace.h"

#include <algorithm>

namespace vintrel {

namespace {

// How many pixels the two spans share; none for an empty one.
std::int64_t Shared(std::int64_t from1, std::int64_t size1, std::int64_t from2, std::int64_t size2)
{
    if (size1 <= 0 || size2 <= 0)
        return 0;
    return std::max<std::int64_t>(0, std::min(from1 + size1, from2 + size2) - std::max(from1, from2));
}

// Where a span of size starts, as near to wanted as leaves a grip of it on the
// span from from of length: its leading grip (a title bar along the top) when
// leadingGrip, else any part of it.
std::int64_t Reachable(std::int64_t wanted, std::int64_t size, std::int64_t from, std::int64_t length,
                       bool leadingGrip)
{
    const std::int64_t grip = std::min<std::int64_t>(kReachableGrip, size);
    const std::int64_t lowest = leadingGrip ? from : from + grip - size;
    const std::int64_t highest = std::max(lowest, from + length - grip);
    return std::clamp(wanted, lowest, highest);
}

// A stored extent as the window takes it before any screen is asked.
std::int64_t Usable(std::int64_t stored, int least, int raised)
{
    return stored < least ? std::max(least, raised) : stored;
}

}  // namespace

std::optional<TScreenRect> ReachableRect(const TStoredRect& stored, const std::vector<TScreenRect>& areas,
                                         TScreenSize least, TScreenSize raised)
{
    if (areas.empty())
        return std::nullopt;
    std::int64_t width = Usable(stored.width, least.width, raised.width);
    std::int64_t height = Usable(stored.height, least.height, raised.height);
    std::int64_t left = stored.left;
    std::int64_t top = stored.top;

    // The area that holds the most of it.
    const TScreenRect* area = nullptr;
    std::int64_t most = 0;
    for (const TScreenRect& candidate : areas) {
        const std::int64_t shared = Shared(left, width, candidate.left, candidate.width) *
                                    Shared(top, height, candidate.top, candidate.height);
        if (shared > most) {
            most = shared;
            area = &candidate;
        }
    }
    if (area == nullptr) {
        area = &areas.front();
        left = area->left;
        top = area->top;
    }

    width = std::min<std::int64_t>(width, std::max(area->width, least.width));
    height = std::min<std::int64_t>(height, std::max(area->height, least.height));
    left = Reachable(left, width, area->left, area->width, false);
    top = Reachable(top, height, area->top, area->height, true);
    return TScreenRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                       static_cast<int>(height)};
}

}  // namespace vintrel
