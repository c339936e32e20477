#pragma once

// Entries of per-object tables kept, with their allocation, for the next objects of the same
// thread: an event with arguments fills a property table and a value table, and allocating
// and freeing their entries (and the property objects inside them) anew for every event was
// a good part of its cost. A node goes back into a table as an emplaced entry would: the
// table's buckets and the order it lists its entries in are the same.

#include <cstddef>
#include <utility>
#include <vector>

namespace jex::objects::builtin {

template <class Table>
class RecycledNodes {
public:
    using Node = typename Table::node_type;

    // Moves every entry out of `table` in the order it lists them, empties each with
    // `empty(node)` (what it holds on behalf of its object is released there) and keeps it.
    // Releasing may end other objects, whose tables come here in turn.
    template <class Empty>
    static void keepAll(Table& table, Empty&& empty) {
        while (!table.empty()) {
            Node node = table.extract(table.begin());
            empty(node);
            keep(std::move(node));
        }
    }

    // A kept node for which `fits(node)` holds, the latest kept first; empty when none does.
    template <class Fits>
    static Node take(Fits&& fits) {
        if (closed())
            return Node();
        std::vector<Node>& kept = store().kept;
        for (std::size_t i = kept.size(); i-- > 0;) {
            if (fits(kept[i])) {
                Node node = std::move(kept[i]);
                if (i + 1 != kept.size())
                    kept[i] = std::move(kept.back());
                kept.pop_back();
                return node;
            }
        }
        return Node();
    }

    // Keeps a node taken and not used; it holds nothing on behalf of an object.
    static void keep(Node&& node) {
        constexpr std::size_t kKept = 32;
        if (closed())
            return;
        std::vector<Node>& kept = store().kept;
        if (kept.size() < kKept)
            kept.push_back(std::move(node));
    }

private:
    struct Store {
        ~Store() { closed() = true; }
        std::vector<Node> kept;
    };
    static Store& store() {
        thread_local Store store;
        return store;
    }
    // Trivial, so it may still be read after the store is gone at the thread's end.
    static bool& closed() {
        thread_local bool ended = false;
        return ended;
    }
};

} // namespace jex::objects::builtin
