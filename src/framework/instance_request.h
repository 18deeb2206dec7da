#pragma once
// A request for an entity or form instance, and the store of one manager's requests: records that
// stay at one address (load callbacks find them by address and serial) and the queue of those
// still waiting, by priority.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/user_data.h"

namespace framework {

/// What every instance request carries from the call to its completion.
struct InstanceRequest {
    int id = 0;  // entity id or form serial id
    std::string asset;
    int priority = 0;
    UserDataPtr userData;
    std::int64_t frame = 0;  // the frame of the call: it completes on a later one
    double startTime = 0.0;
    std::uint64_t serial = 0;  // changes with every use of the record
    std::uint64_t load = 0;    // pending resource load
    bool assetReady = false;
    std::string error;  // a failed asset load
    bool queued = false;
};

/// Owns the records (of a type derived from InstanceRequest) and queues the waiting ones, highest
/// priority first and in request order within a priority. The queue may change while it completes:
/// what is queued meanwhile waits for the next pass, what is dropped meanwhile is skipped.
template <typename Record>
class InstanceRequests {
    static_assert(std::is_base_of_v<InstanceRequest, Record>);

public:
    /// A free record with a new serial (its fields are as its last user left them).
    Record* Acquire() {
        if (free_.empty()) {
            records_.push_back(std::make_unique<Record>());
            free_.push_back(records_.back().get());
        }
        Record* r = free_.back();
        free_.pop_back();
        r->serial = nextSerial_++;
        return r;
    }
    /// Takes the record out of the queue and keeps it for reuse; load callbacks of its last use see
    /// the serial change.
    void Release(Record* r) {
        Dequeue(r);
        r->serial = nextSerial_++;
        r->userData.reset();
        r->load = 0;
        r->assetReady = false;
        r->error.clear();
        free_.push_back(r);
    }

    void Enqueue(Record* r) {
        std::vector<Record*>& list = completing_ ? added_ : queue_;
        auto at = std::upper_bound(list.begin(), list.end(), r->priority,
                                   [](int p, const Record* q) { return p > q->priority; });
        list.insert(at, r);
        r->queued = true;
        ++queued_;
    }
    /// False when the record is not queued.
    bool Dequeue(Record* r) {
        if (!r->queued)
            return false;
        r->queued = false;
        --queued_;
        for (std::vector<Record*>* list : {&queue_, &added_}) {
            auto it = std::find(list->begin(), list->end(), r);
            if (it == list->end())
                continue;
            if (completing_ && list == &queue_)
                *it = nullptr;
            else
                list->erase(it);
            return true;
        }
        return true;
    }
    int QueuedCount() const { return queued_; }

    /// The first queued record for which `match` is true, or nullptr.
    template <typename Match>
    Record* FindQueued(Match match) const {
        for (const std::vector<Record*>* list : {&queue_, &added_}) {
            for (Record* r : *list) {
                if (r && match(*r))
                    return r;
            }
        }
        return nullptr;
    }

    /// Offers every queued record to `complete` in queue order. A record is out of the queue while
    /// `complete` runs; it goes back in its place when `complete` returns false (still waiting).
    template <typename Complete>
    void CompleteQueued(Complete complete) {
        completing_ = true;
        for (size_t i = 0; i < queue_.size(); ++i) {
            Record* r = queue_[i];
            if (!r)
                continue;
            queue_[i] = nullptr;
            r->queued = false;
            --queued_;
            if (!complete(*r)) {
                queue_[i] = r;
                r->queued = true;
                ++queued_;
            }
        }
        completing_ = false;
        std::erase(queue_, nullptr);
        for (Record* r : added_) {
            auto at = std::upper_bound(queue_.begin(), queue_.end(), r->priority,
                                       [](int p, const Record* q) { return p > q->priority; });
            queue_.insert(at, r);
        }
        added_.clear();
    }

    /// Takes every record out of the queue and hands each to `drop`.
    template <typename Drop>
    void DropQueued(Drop drop) {
        std::vector<Record*> dropped;
        for (std::vector<Record*>* list : {&queue_, &added_}) {
            for (Record*& r : *list) {
                if (!r)
                    continue;
                r->queued = false;
                dropped.push_back(r);
                r = nullptr;
            }
        }
        if (!completing_)
            queue_.clear();
        added_.clear();
        queued_ = 0;
        for (Record* r : dropped)
            drop(*r);
    }

private:
    std::vector<std::unique_ptr<Record>> records_;
    std::vector<Record*> free_;
    std::vector<Record*> queue_;
    std::vector<Record*> added_;  // queued while the queue completes
    int queued_ = 0;
    std::uint64_t nextSerial_ = 1;
    bool completing_ = false;
};

}  // namespace framework
