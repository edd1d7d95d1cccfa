// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Contavel developers
#pragma once

#include <QHash>
#include <QtGlobal>

#include <list>
#include <utility>

class QImage;
class QPixmap;

// The bytes a look holds, for a cache bounded in bytes.
qint64 lookBytes(const QImage& look);
qint64 lookBytes(const QPixmap& look);

// Pictures drawn once and reused, each under what its drawing depends on. One policy for every
// control: the least recently used look goes first, whenever the cache holds more looks than its
// count or more bytes than its byte bound (0: no bound of that kind); the look just kept always
// stays. A look the type of which has no lookBytes() weighs nothing. A reference to a kept look
// holds until it goes.
template <typename Key, typename Look> class LookCache {
public:
    explicit LookCache(qsizetype count, qint64 bytes = 0)
        : count_(count)
        , byteBound_(bytes) {}

    // The look kept under key, now the most recently used, or null.
    const Look* find(const Key& key) {
        const auto found = index_.constFind(key);
        if (found == index_.cend()) return nullptr;
        order_.splice(order_.begin(), order_, *found);
        return &order_.front().look;
    }

    const Look& insert(const Key& key, Look look) {
        if (const auto found = index_.constFind(key); found != index_.cend()) drop(*found);
        const qint64 bytes = weigh(look);
        order_.push_front({key, std::move(look), bytes});
        index_.insert(key, order_.begin());
        bytes_ += bytes;
        while (order_.size() > 1 &&
               ((count_ > 0 && index_.size() > count_) || (byteBound_ > 0 && bytes_ > byteBound_)))
            drop(std::prev(order_.end()));
        return order_.front().look;
    }

    // The look kept under key, drawn by draw() the first time.
    template <typename Draw> const Look& get(const Key& key, Draw draw) {
        if (const Look* look = find(key)) return *look;
        return insert(key, draw());
    }

    void clear() {
        index_.clear();
        order_.clear();
        bytes_ = 0;
    }
    qsizetype size() const { return index_.size(); }
    qint64 bytes() const { return bytes_; }

private:
    struct Entry {
        Key key;
        Look look;
        qint64 bytes;
    };
    using Place = typename std::list<Entry>::iterator;

    static qint64 weigh(const Look& look) {
        if constexpr (requires { lookBytes(look); })
            return lookBytes(look);
        else
            return 0;
    }
    void drop(Place place) {
        bytes_ -= place->bytes;
        index_.remove(place->key);
        order_.erase(place);
    }

    qsizetype count_;
    qint64 byteBound_;
    qint64 bytes_ = 0;
    std::list<Entry> order_; // the most recently used first
    QHash<Key, Place> index_;
};
