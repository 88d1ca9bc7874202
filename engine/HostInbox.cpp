/*
 * Passes messages from posting threads to the one that drains them, with a single mutex over the
 * queue and both tallies. Post queues a message or counts it as refused or dropped; TakeAll hands
 * over the queue, turns the tallies into at most two lines and starts afresh.
 */
#include "engine/HostInbox.h"

#include <utility>

namespace engine {

namespace {

bool Oversized(const HostMessage& message) {
    // A field of exactly 1024 bytes passes; one of 1025 does not.
    return message.objectName.size() > HostInbox::kMaxFieldBytes ||
           message.method.size() > HostInbox::kMaxFieldBytes ||
           message.argument.size() > HostInbox::kMaxFieldBytes;
}

// A method name fit for a log line: a hostile one may be long.
std::string Named(const HostMessage& message) {
    constexpr std::size_t kShown = 64;
    if (message.method.size() <= kShown)
        return message.method;
    return "a method name of " + std::to_string(message.method.size()) + " bytes";
}

}  // namespace

void HostInbox::Turned::Add(std::string_view what) {
    // Only the first text is kept, so a flood of rejects costs a counter and not memory.
    if (count++ == 0)
        first = what;
}

void HostInbox::Post(HostMessage message) {
    const std::lock_guard lock(mutex_);
    // Size is checked before capacity, so an oversized message counts as refused even when the
    // inbox is full.
    if (Oversized(message))
        refused_.Add(Named(message) + ": a field over " + std::to_string(kMaxFieldBytes) +
                     " bytes");
    else if (messages_.size() >= kCapacity)
        dropped_.Add(Named(message));
    else
        messages_.push_back(std::move(message));
}

void HostInbox::Refuse(std::string_view why) {
    const std::lock_guard lock(mutex_);
    refused_.Add(why);
}

HostInbox::Taken HostInbox::TakeAll() {
    Taken taken;
    const std::lock_guard lock(mutex_);
    taken.messages = std::move(messages_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    messages_.clear();
    if (dropped_.count > 0)
        taken.problems.push_back("host messages dropped: " + std::to_string(dropped_.count) +
                                 " arrived while " + std::to_string(kCapacity) +
                                 " were waiting, the first: " + dropped_.first);
    if (refused_.count > 0)
        taken.problems.push_back("host messages refused: " + std::to_string(refused_.count) +
                                 ", the first: " + refused_.first);
    dropped_ = {};
    refused_ = {};
    return taken;
}

}  // namespace engine
