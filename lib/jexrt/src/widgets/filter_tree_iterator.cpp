// Walking a filter tree's items in pre-order with the rows of the current item and its
// ancestors kept, so that a step never searches siblings; iterators follow removals.

#include "filter_tree_model.h"

namespace {

// The item's next sibling, or its nearest ancestor's, within the tree.
QFilterTreeWidgetItem* nextAfterSubtree(const QFilterTreeWidgetItem* item, QFilterTreeWidgetItem* root) {
    for (const QFilterTreeWidgetItem* at = item; at && at != root;) {
        QFilterTreeWidgetItem* parent = at->parent() ? at->parent() : root;
        const int row = parent->indexOfChild(const_cast<QFilterTreeWidgetItem*>(at));
        if (QFilterTreeWidgetItem* sibling = parent->child(row + 1))
            return sibling;
        at = parent == root ? nullptr : parent;
    }
    return nullptr;
}

} // namespace

QFilterTreeWidgetItemIterator::QFilterTreeWidgetItemIterator(QFilterTreeWidget* widget, IteratorFlags flags)
    : mFlags(flags) {
    attach(widget->sourceModel());
    mCurrent = mModel->rootItem->child(0);
    mCurrentIndex = 0;
    if (mCurrent && !matchesFlags(mCurrent))
        ++(*this);
}

QFilterTreeWidgetItemIterator::QFilterTreeWidgetItemIterator(QFilterTreeWidgetItem* item, IteratorFlags flags)
    : mFlags(flags) {
    attach(item->model());
    startAt(item);
    if (mCurrent && !matchesFlags(mCurrent))
        ++(*this);
}

QFilterTreeWidgetItemIterator::QFilterTreeWidgetItemIterator(const QFilterTreeWidgetItemIterator& other)
    : mCurrent(other.mCurrent), mFlags(other.mFlags), mCurrentIndex(other.mCurrentIndex),
      mParentIndex(other.mParentIndex) {
    attach(other.mModel);
}

QFilterTreeWidgetItemIterator& QFilterTreeWidgetItemIterator::operator=(const QFilterTreeWidgetItemIterator& other) {
    if (this == &other)
        return *this;
    mCurrent = other.mCurrent;
    mFlags = other.mFlags;
    mCurrentIndex = other.mCurrentIndex;
    mParentIndex = other.mParentIndex;
    attach(other.mModel);
    return *this;
}

QFilterTreeWidgetItemIterator::~QFilterTreeWidgetItemIterator() {
    attach(nullptr);
}

void QFilterTreeWidgetItemIterator::attach(QFilterTreeModel* model) {
    if (mModel == model)
        return;
    if (mModel)
        mModel->iterators.removeOne(this);
    mModel = model;
    if (mModel)
        mModel->iterators.append(this);
}

void QFilterTreeWidgetItemIterator::startAt(QFilterTreeWidgetItem* item) {
    mCurrent = item;
    mParentIndex.clear();
    if (!mModel || !item) {
        mCurrentIndex = 0;
        return;
    }
    QFilterTreeWidgetItem* root = mModel->rootItem;
    QFilterTreeWidgetItem* parent = item->parent() ? item->parent() : root;
    mCurrentIndex = parent->indexOfChild(item);
    for (QFilterTreeWidgetItem* p = item->parent(); p; p = p->parent()) {
        QFilterTreeWidgetItem* pp = p->parent() ? p->parent() : root;
        mParentIndex.prepend(pp->indexOfChild(p));
    }
}

bool QFilterTreeWidgetItemIterator::matchesFlags(const QFilterTreeWidgetItem* item) const {
    if (!item)
        return false;
    if (mFlags == All)
        return true;
    const Qt::ItemFlags f = item->flags();
    const auto test = [&](IteratorFlag flag, bool pass) { return !(mFlags & flag) || pass; };
    const int check = item->data(0, Qt::CheckStateRole).toInt();
    return test(Hidden, item->isHidden()) && test(NotHidden, !item->isHidden()) && test(Selected, item->isSelected()) &&
           test(Unselected, !item->isSelected()) && test(Selectable, f & Qt::ItemIsSelectable) &&
           test(NotSelectable, !(f & Qt::ItemIsSelectable)) && test(DragEnabled, f & Qt::ItemIsDragEnabled) &&
           test(DragDisabled, !(f & Qt::ItemIsDragEnabled)) && test(DropEnabled, f & Qt::ItemIsDropEnabled) &&
           test(DropDisabled, !(f & Qt::ItemIsDropEnabled)) && test(HasChildren, item->childCount() > 0) &&
           test(NoChildren, item->childCount() == 0) && test(Checked, check != Qt::Unchecked) &&
           test(NotChecked, check == Qt::Unchecked) && test(Enabled, f & Qt::ItemIsEnabled) &&
           test(Disabled, !(f & Qt::ItemIsEnabled)) && test(Editable, f & Qt::ItemIsEditable) &&
           test(NotEditable, !(f & Qt::ItemIsEditable));
}

QFilterTreeWidgetItem* QFilterTreeWidgetItemIterator::next(QFilterTreeWidgetItem* current) {
    if (!current || !mModel)
        return nullptr;
    QFilterTreeWidgetItem* root = mModel->rootItem;
    if (current->childCount()) {
        mParentIndex.push_back(mCurrentIndex);
        mCurrentIndex = 0;
        return current->child(0);
    }
    QFilterTreeWidgetItem* parent = current->parent();
    QFilterTreeWidgetItem* next = (parent ? parent : root)->child(mCurrentIndex + 1);
    while (!next && parent) {
        parent = parent->parent();
        mCurrentIndex = mParentIndex.isEmpty() ? 0 : mParentIndex.takeLast();
        next = (parent ? parent : root)->child(mCurrentIndex + 1);
    }
    if (next)
        ++mCurrentIndex;
    return next;
}

QFilterTreeWidgetItem* QFilterTreeWidgetItemIterator::previous(QFilterTreeWidgetItem* current) {
    if (!current || !mModel)
        return nullptr;
    QFilterTreeWidgetItem* root = mModel->rootItem;
    QFilterTreeWidgetItem* parent = current->parent();
    QFilterTreeWidgetItem* prev = (parent ? parent : root)->child(mCurrentIndex - 1);
    if (prev) {
        --mCurrentIndex;
        while (prev && prev->childCount()) {
            mParentIndex.push_back(mCurrentIndex);
            mCurrentIndex = prev->childCount() - 1;
            prev = prev->child(mCurrentIndex);
        }
    } else if (parent) {
        mCurrentIndex = mParentIndex.isEmpty() ? 0 : mParentIndex.takeLast();
        prev = parent;
    }
    return prev;
}

QFilterTreeWidgetItemIterator& QFilterTreeWidgetItemIterator::operator++() {
    if (mCurrent)
        do
            mCurrent = next(mCurrent);
        while (mCurrent && !matchesFlags(mCurrent));
    return *this;
}

const QFilterTreeWidgetItemIterator QFilterTreeWidgetItemIterator::operator++(int) {
    QFilterTreeWidgetItemIterator before(*this);
    ++(*this);
    return before;
}

QFilterTreeWidgetItemIterator& QFilterTreeWidgetItemIterator::operator+=(int n) {
    if (n < 0)
        return *this -= -n;
    while (mCurrent && n--)
        ++(*this);
    return *this;
}

QFilterTreeWidgetItemIterator& QFilterTreeWidgetItemIterator::operator--() {
    if (mCurrent)
        do
            mCurrent = previous(mCurrent);
        while (mCurrent && !matchesFlags(mCurrent));
    return *this;
}

const QFilterTreeWidgetItemIterator QFilterTreeWidgetItemIterator::operator--(int) {
    QFilterTreeWidgetItemIterator before(*this);
    --(*this);
    return before;
}

QFilterTreeWidgetItemIterator& QFilterTreeWidgetItemIterator::operator-=(int n) {
    if (n < 0)
        return *this += -n;
    while (mCurrent && n--)
        --(*this);
    return *this;
}

void QFilterTreeWidgetItemIterator::ensureValid(const QFilterTreeWidgetItem* removed) {
    if (!mCurrent || !mModel)
        return;
    QFilterTreeWidgetItem* root = mModel->rootItem;
    QFilterTreeWidgetItem* at = mCurrent;
    if (at->parent() != removed->parent())
        while (at->parent() && at != removed)
            at = at->parent();
    if (at == removed) {
        QFilterTreeWidgetItem* following = nextAfterSubtree(removed, root);
        if (!following) {
            mCurrent = nullptr;
            mParentIndex.clear();
            return;
        }
        startAt(following);
        if (!matchesFlags(following))
            ++(*this);
        at = mCurrent;
        if (!at)
            return;
    }
    if (at->parent() == removed->parent()) {
        QFilterTreeWidgetItem* parent = removed->parent() ? removed->parent() : root;
        if (parent->indexOfChild(const_cast<QFilterTreeWidgetItem*>(removed)) <= parent->indexOfChild(at))
            --mCurrentIndex;
    }
}
