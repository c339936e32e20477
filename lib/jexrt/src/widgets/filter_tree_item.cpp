// The filter tree's items: values per column and role, the ordered child tree, and the
// view-facing state (selection, hiding, expansion) kept through the item's view index.

#include "filter_tree_model.h"

#include <QDataStream>

#include <functional>

#include <QtCore/private/qabstractitemmodel_p.h>

namespace {

QFilterTreeWidgetItem* rootOf(QFilterTreeWidget* view) {
    return view ? view->invisibleRootItem() : nullptr;
}

bool isDisplayRole(int role) {
    return role == Qt::DisplayRole || role == Qt::EditRole;
}

} // namespace

QFilterTreeWidgetItem::QFilterTreeWidgetItem(int type) : mType(type) {}

QFilterTreeWidgetItem::QFilterTreeWidgetItem(const QStringList& strings, int type) : mType(type) {
    for (int i = 0; i < strings.size(); ++i)
        setText(i, strings.at(i));
}

// A top-level item is a child of the tree's invisible root.
QFilterTreeWidgetItem::QFilterTreeWidgetItem(QFilterTreeWidget* view, int type)
    : QFilterTreeWidgetItem(rootOf(view), type) {}

QFilterTreeWidgetItem::QFilterTreeWidgetItem(QFilterTreeWidget* view, const QStringList& strings, int type)
    : QFilterTreeWidgetItem(rootOf(view), strings, type) {}

QFilterTreeWidgetItem::QFilterTreeWidgetItem(QFilterTreeWidget* view, QFilterTreeWidgetItem* after, int type)
    : QFilterTreeWidgetItem(rootOf(view), after, type) {}

QFilterTreeWidgetItem::QFilterTreeWidgetItem(QFilterTreeWidgetItem* parent, int type) : mType(type) {
    placeUnder(parent, nullptr);
}

QFilterTreeWidgetItem::QFilterTreeWidgetItem(QFilterTreeWidgetItem* parent, const QStringList& strings, int type)
    : QFilterTreeWidgetItem(strings, type) {
    placeUnder(parent, nullptr);
}

QFilterTreeWidgetItem::QFilterTreeWidgetItem(QFilterTreeWidgetItem* parent, QFilterTreeWidgetItem* after, int type)
    : mType(type) {
    placeUnder(parent, after);
}

QFilterTreeWidgetItem::QFilterTreeWidgetItem(const QFilterTreeWidgetItem& other)
    : mType(Type), mValues(other.mValues), mDisplay(other.mDisplay), mFlags(other.mFlags) {}

QFilterTreeWidgetItem& QFilterTreeWidgetItem::operator=(const QFilterTreeWidgetItem& other) {
    mValues = other.mValues;
    mDisplay = other.mDisplay;
    mFlags = other.mFlags;
    mPolicy = other.mPolicy;
    return *this;
}

void QFilterTreeWidgetItem::placeUnder(QFilterTreeWidgetItem* parent, QFilterTreeWidgetItem* after) {
    if (!parent)
        return;
    parent->insertChild(after ? parent->mChildren.indexOf(after) + 1 : parent->mChildren.size(), this);
}

QFilterTreeWidgetItem::~QFilterTreeWidgetItem() {
    if (QFilterTreeModel* m = model()) {
        if (this != m->rootItem && this != m->headerItem && mParent) {
            const int row = mParent->mChildren.indexOf(this);
            if (row >= 0) {
                m->beginRemoveItem(mParent, row);
                mParent->mChildren.removeAt(row);
                m->endRemoveItem();
            }
        }
    } else if (mParent) {
        mParent->mChildren.removeOne(this);
    }
    const QList<QFilterTreeWidgetItem*> children = mChildren;
    mChildren.clear();
    for (QFilterTreeWidgetItem* child : children) {
        child->mParent = nullptr;
        child->mView = nullptr;
        delete child;
    }
}

QFilterTreeWidgetItem* QFilterTreeWidgetItem::clone() const {
    auto* copy = new QFilterTreeWidgetItem(*this);
    copy->mType = mType;
    for (const QFilterTreeWidgetItem* child : mChildren)
        copy->addChild(child->clone());
    return copy;
}

QFilterTreeModel* QFilterTreeWidgetItem::model() const {
    return mView ? mView->sourceModel() : nullptr;
}

QFilterTreeWidgetItem* QFilterTreeWidgetItem::parent() const {
    QFilterTreeModel* m = model();
    return m && mParent == m->rootItem ? nullptr : mParent;
}

QModelIndex QFilterTreeWidgetItem::viewIndex(int column) const {
    QFilterTreeModel* m = model();
    return m ? mView->proxy()->mapFromSource(m->index(this, column)) : QModelIndex();
}

QVariant QFilterTreeWidgetItem::summedCheckState(int column) const {
    bool checked = false;
    bool unchecked = false;
    for (const QFilterTreeWidgetItem* child : mChildren) {
        const QVariant state = child->data(column, Qt::CheckStateRole);
        if (!state.isValid())
            return {};
        switch (state.toInt()) {
        case Qt::Unchecked:
            unchecked = true;
            break;
        case Qt::Checked:
            checked = true;
            break;
        default:
            return Qt::PartiallyChecked;
        }
        if (checked && unchecked)
            return Qt::PartiallyChecked;
    }
    return checked ? Qt::Checked : Qt::Unchecked;
}

QVariant QFilterTreeWidgetItem::data(int column, int role) const {
    if (column < 0)
        return {};
    if (isDisplayRole(role))
        return column < mDisplay.size() ? mDisplay.at(column) : QVariant();
    if (role == Qt::CheckStateRole && (mFlags & Qt::ItemIsAutoTristate) && !mChildren.isEmpty())
        return summedCheckState(column);
    if (column < mValues.size())
        for (const RoleValue& value : mValues.at(column))
            if (value.role == role)
                return value.value;
    return {};
}

void QFilterTreeWidgetItem::setData(int column, int role, const QVariant& value) {
    if (column < 0)
        return;
    QFilterTreeModel* m = model();
    if (isDisplayRole(role)) {
        if (mValues.size() <= column) {
            if (m && this == m->headerItem)
                m->setColumnCount(column + 1);
            else
                mValues.resize(column + 1);
        }
        if (mDisplay.size() <= column)
            mDisplay.resize(column + 1);
        if (mDisplay.at(column) == value)
            return;
        mDisplay[column] = value;
    } else {
        if (role == Qt::CheckStateRole && (mFlags & Qt::ItemIsAutoTristate) && value.toInt() != Qt::PartiallyChecked) {
            for (QFilterTreeWidgetItem* child : qAsConst(mChildren))
                if (child->data(column, role).isValid()) {
                    // The children change without this item reacting to them meanwhile.
                    const Qt::ItemFlags saved = child->mFlags;
                    child->setData(column, role, value);
                    child->mFlags = saved;
                }
        }
        if (mValues.size() <= column) {
            if (m && this == m->headerItem)
                m->setColumnCount(column + 1);
            else
                mValues.resize(column + 1);
        }
        QVector<RoleValue>& values = mValues[column];
        auto it = std::find_if(values.begin(), values.end(), [role](const RoleValue& v) { return v.role == role; });
        if (it != values.end()) {
            if (it->value == value)
                return;
            it->value = value;
        } else {
            values.append({role, value});
        }
    }
    if (!m)
        return;
    const QVector<int> roles = isDisplayRole(role) ? QVector<int>{Qt::DisplayRole, Qt::EditRole} : QVector<int>{role};
    m->itemChanged(this, column, roles);
    if (role == Qt::CheckStateRole)
        for (QFilterTreeWidgetItem* p = parent(); p; p = p->parent())
            if (p->mFlags & Qt::ItemIsAutoTristate)
                m->itemChanged(p, column, roles);
}

bool QFilterTreeWidgetItem::operator<(const QFilterTreeWidgetItem& other) const {
    int column = 0;
    if (mView)
        column = mView->sortColumn();
    return QAbstractItemModelPrivate::variantLessThan(data(column, Qt::DisplayRole), other.data(column, Qt::DisplayRole));
}

void QFilterTreeWidgetItem::emitDataChanged() {
    if (QFilterTreeModel* m = model())
        m->itemChanged(this, -1, {});
}

void QFilterTreeWidgetItem::setFlags(Qt::ItemFlags flags) {
    const bool enable = flags & Qt::ItemIsEnabled;
    const bool changedState = bool(mFlags & Qt::ItemIsEnabled) != enable;
    mDisabledByOwnFlags = !enable;
    const bool parentEnabled = !mParent || mParent == (model() ? model()->rootItem : nullptr) || !mParent->isDisabled();
    mFlags = flags;
    if (!parentEnabled)
        mFlags &= ~Qt::ItemIsEnabled;
    if (changedState)
        for (QFilterTreeWidgetItem* child : qAsConst(mChildren))
            child->updateEnabled(!isDisabled());
    emitDataChanged();
}

void QFilterTreeWidgetItem::updateEnabled(bool parentEnabled) {
    if (mDisabledByOwnFlags)
        return;
    const bool enabled = parentEnabled;
    if (bool(mFlags & Qt::ItemIsEnabled) == enabled)
        return;
    mFlags.setFlag(Qt::ItemIsEnabled, enabled);
    emitDataChanged();
    for (QFilterTreeWidgetItem* child : qAsConst(mChildren))
        child->updateEnabled(enabled);
}

void QFilterTreeWidgetItem::setDisabled(bool disabled) {
    setFlags(disabled ? (mFlags & ~Qt::ItemIsEnabled) : (mFlags | Qt::ItemIsEnabled));
}

void QFilterTreeWidgetItem::setSelected(bool select) {
    mSelected = select;
    const QModelIndex index = viewIndex();
    if (index.isValid() && mView->selectionModel())
        mView->selectionModel()->select(index, (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                                   QItemSelectionModel::Rows);
}

bool QFilterTreeWidgetItem::isHidden() const {
    QFilterTreeModel* m = model();
    if (m && this == m->headerItem)
        return mView->header()->isHidden();
    const QModelIndex index = viewIndex();
    return index.isValid() && mView->isRowHidden(index.row(), index.parent());
}

void QFilterTreeWidgetItem::setHidden(bool hide) {
    QFilterTreeModel* m = model();
    if (m && this == m->headerItem) {
        mView->header()->setHidden(hide);
        return;
    }
    mHidden = hide;
    const QModelIndex index = viewIndex();
    if (index.isValid())
        mView->setRowHidden(index.row(), index.parent(), hide);
}

bool QFilterTreeWidgetItem::isExpanded() const {
    const QModelIndex index = viewIndex();
    return index.isValid() && mView->isExpanded(index);
}

void QFilterTreeWidgetItem::setExpanded(bool expand) {
    const QModelIndex index = viewIndex();
    if (index.isValid())
        mView->setExpanded(index, expand);
}

bool QFilterTreeWidgetItem::isFirstColumnSpanned() const {
    const QModelIndex index = viewIndex();
    return index.isValid() && mView->isFirstColumnSpanned(index.row(), index.parent());
}

void QFilterTreeWidgetItem::setFirstColumnSpanned(bool span) {
    const QModelIndex index = viewIndex();
    if (index.isValid())
        mView->setFirstColumnSpanned(index.row(), index.parent(), span);
}

void QFilterTreeWidgetItem::setChildIndicatorPolicy(ChildIndicatorPolicy policy) {
    if (mPolicy == policy)
        return;
    mPolicy = policy;
    if (mView)
        mView->scheduleDelayedItemsLayout();
}

void QFilterTreeWidgetItem::setView(QFilterTreeWidget* view) {
    mView = view;
    for (QFilterTreeWidgetItem* child : qAsConst(mChildren))
        child->setView(view);
}

void QFilterTreeWidgetItem::insertChildren(int index, const QList<QFilterTreeWidgetItem*>& children) {
    if (index < 0 || index > mChildren.size())
        return;
    QList<QFilterTreeWidgetItem*> accepted;
    for (QFilterTreeWidgetItem* child : children)
        if (child && child != this && !child->mParent && !child->mView)
            accepted << child;
    if (accepted.isEmpty())
        return;
    for (QFilterTreeWidgetItem* child : qAsConst(accepted)) {
        child->setView(mView);
        child->updateEnabled(!isDisabled() || this == (model() ? model()->rootItem : nullptr));
    }
    if (QFilterTreeModel* m = model()) {
        m->insertItems(this, index, accepted);
        // Hidden rows of the inserted subtrees are hidden in the view again.
        const std::function<void(QFilterTreeWidgetItem*)> rehide = [&](QFilterTreeWidgetItem* item) {
            if (item->mHidden)
                item->setHidden(true);
            for (QFilterTreeWidgetItem* c : qAsConst(item->mChildren))
                rehide(c);
        };
        for (QFilterTreeWidgetItem* child : qAsConst(accepted))
            rehide(child);
    } else {
        for (int i = 0; i < accepted.size(); ++i) {
            mChildren.insert(index + i, accepted.at(i));
            accepted.at(i)->mParent = this;
        }
    }
}

QFilterTreeWidgetItem* QFilterTreeWidgetItem::takeChild(int index) {
    if (index < 0 || index >= mChildren.size())
        return nullptr;
    QFilterTreeWidgetItem* child = mChildren.at(index);
    if (QFilterTreeModel* m = model()) {
        m->beginRemoveItem(this, index);
        mChildren.removeAt(index);
        m->endRemoveItem();
    } else {
        mChildren.removeAt(index);
    }
    child->mParent = nullptr;
    child->setView(nullptr);
    child->mFlags.setFlag(Qt::ItemIsEnabled, !child->mDisabledByOwnFlags);
    return child;
}

QList<QFilterTreeWidgetItem*> QFilterTreeWidgetItem::takeChildren() {
    QList<QFilterTreeWidgetItem*> taken;
    while (!mChildren.isEmpty())
        taken.prepend(takeChild(mChildren.size() - 1));
    return taken;
}

void QFilterTreeWidgetItem::removeChild(QFilterTreeWidgetItem* child) {
    takeChild(mChildren.indexOf(child));
}

void QFilterTreeWidgetItem::sort(int column, Qt::SortOrder order, bool climb) {
    if (QFilterTreeModel* m = model())
        m->sortChildren(this, column, order, climb);
}

void QFilterTreeWidgetItem::write(QDataStream& out) const {
    out << qint32(mValues.size());
    for (const auto& column : mValues) {
        out << qint32(column.size());
        for (const RoleValue& value : column)
            out << qint32(value.role) << value.value;
    }
    out << qint32(mDisplay.size());
    for (const QVariant& value : mDisplay)
        out << value;
}

void QFilterTreeWidgetItem::read(QDataStream& in) {
    const auto readColumns = [&] {
        qint32 columns = 0;
        in >> columns;
        mValues.clear();
        for (qint32 c = 0; c < columns && in.status() == QDataStream::Ok; ++c) {
            qint32 count = 0;
            in >> count;
            QVector<RoleValue> values;
            for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
                qint32 role = 0;
                QVariant value;
                in >> role >> value;
                values.append({role, value});
            }
            mValues.append(values);
        }
        if (in.status() != QDataStream::Ok)
            mValues.clear();
    };
    readColumns();
    if (in.version() < QDataStream::Qt_4_2) {
        // Old streams kept the display values among the role values.
        mDisplay.clear();
        for (int c = 0; c < mValues.size(); ++c) {
            mDisplay.append(QVariant());
            QVector<RoleValue>& values = mValues[c];
            for (int i = values.size() - 1; i >= 0; --i)
                if (values.at(i).role == Qt::DisplayRole) {
                    mDisplay[c] = values.at(i).value;
                    values.removeAt(i);
                }
        }
        return;
    }
    qint32 count = 0;
    in >> count;
    mDisplay.clear();
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QVariant value;
        in >> value;
        mDisplay.append(value);
    }
    if (in.status() != QDataStream::Ok)
        mDisplay.clear();
}

QDataStream& operator<<(QDataStream& out, const QFilterTreeWidgetItem& item) {
    item.write(out);
    return out;
}

QDataStream& operator>>(QDataStream& in, QFilterTreeWidgetItem& item) {
    item.read(in);
    return in;
}
