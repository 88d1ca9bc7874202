#include "engine/frontend/ShadowCache.h"

#include <cmath>

namespace engine::frontend {

bool CasterPose::Near(const std::vector<float>& drawn, float scale) const {
    if (drawn.size() != values.size())
        return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::abs(values[i] - drawn[i]) > tolerances[i] * scale)
            return false;
    }
    return true;
}

ShadowPlan ShadowCache::Update(const std::vector<CasterPose>& poses, const glm::mat4& light,
                               std::uint64_t frame) {
    ShadowPlan plan;
    plan.light = stillLight_;
    // Which casters have held still: each one's place is kept from when it last moved.
    std::map<CasterKey, Stillness> stillness;
    for (const CasterPose& pose : poses) {
        auto found = stillness_.find(pose.key);
        if (found != stillness_.end() && pose.Near(found->second.values))
            stillness.emplace(pose.key, std::move(found->second));
        else
            stillness.emplace(pose.key, Stillness{pose.values, frame});
    }
    stillness_ = std::move(stillness);
    if (drawn_ && frame < drawnFrame_ + kMovingFrames)
        return plan;
    // The patients' bones never rest for long (they breathe and look about): they are drawn
    // over the copy.
    const auto still = [this, frame](const CasterPose& pose) {
        return !pose.skinned && frame >= stillness_.at(pose.key).since + kStillFrames;
    };

    // The still casters' map holds while the light stays and none of them moved or went.
    std::size_t kept = 0;
    bool stillHolds = drawn_ && light == stillLight_;
    bool joining = false;
    for (const CasterPose& pose : poses) {
        const auto drawn = stillDrawn_.find(pose.key);
        if (drawn != stillDrawn_.end()) {
            stillHolds = stillHolds && pose.Near(drawn->second);
            ++kept;
        } else {
            joining = joining || still(pose);
        }
    }
    stillHolds = stillHolds && kept == stillDrawn_.size();
    if (stillHolds && joining) {
        // A caster that came to rest joins the still ones: drawn into their map over what is
        // there (the light and the others held), then never while the others move. The map
        // shown already has it, as a moving one.
        plan.still = ShadowPlan::Still::Joined;
        for (const CasterPose& pose : poses) {
            if (!stillDrawn_.count(pose.key) && still(pose)) {
                stillDrawn_.emplace(pose.key, pose.values);
                movingDrawn_.erase(pose.key);
                plan.stillCasters.insert(pose.key);
            }
        }
    }
    if (!stillHolds) {
        plan.still = ShadowPlan::Still::Redrawn;
        stillDrawn_.clear();
        for (const CasterPose& pose : poses) {
            if (still(pose)) {
                stillDrawn_.emplace(pose.key, pose.values);
                plan.stillCasters.insert(pose.key);
            }
        }
        stillLight_ = light;
        plan.light = light;
    }

    bool movingHolds = stillHolds, onlyStirring = stillHolds;
    std::size_t movingCount = 0;
    std::set<CasterKey> moving;
    for (const CasterPose& pose : poses) {
        if (stillDrawn_.count(pose.key))
            continue;
        moving.insert(pose.key);
        ++movingCount;
        const auto drawn = movingDrawn_.find(pose.key);
        const bool holds = drawn != movingDrawn_.end() && pose.Near(drawn->second);
        movingHolds = movingHolds && holds;
        onlyStirring = onlyStirring && drawn != movingDrawn_.end() &&
                       (holds || pose.skinned || pose.Near(drawn->second, kStirring));
    }
    movingHolds = movingHolds && movingCount == movingDrawn_.size();
    onlyStirring = onlyStirring && movingCount == movingDrawn_.size();
    drawn_ = true;
    // A patient idling alone (its bones, and the eyes and bumps they carry, stirring) moves its
    // shadows slowly: they follow at half the pace.
    if (!movingHolds && onlyStirring && frame < drawnFrame_ + kStirringFrames)
        return plan;
    if (!stillHolds || !movingHolds)
        drawnFrame_ = frame;
    if (movingHolds)
        return plan;
    movingDrawn_.clear();
    for (const CasterPose& pose : poses) {
        if (moving.count(pose.key))
            movingDrawn_.emplace(pose.key, pose.values);
    }
    if (moving.empty()) {
        plan.shown = ShadowPlan::Shown::Still;
        return plan;
    }
    plan.redrawMoving = true;
    plan.movingCasters = std::move(moving);
    plan.shown = ShadowPlan::Shown::Moving;
    return plan;
}

}  // namespace engine::frontend
