// Where the image button's picture and caption stand: the picture scaled for display and cut
// to the space available, the nine places of the picture around the caption and the nine
// alignments of the pair, the borders and the pressed-in offset; and the style-sheet rules
// that draw the hovered, pressing and pushed backgrounds and borders.

#include <jex_compat/objects/image_button_object.h>
#include <jex_compat/globals.h>

#include <QAbstractButton>
#include <QFontMetrics>

#include <algorithm>

namespace jex::objects::compatible {

namespace {

// Widths and heights in this file are the edge differences right - left and bottom - top.
int edgeWidth(const QRect& r) {
    return r.right() - r.left();
}

int edgeHeight(const QRect& r) {
    return r.bottom() - r.top();
}

QRect emptyRect() {
    QRect r;
    r.setRect(0, 0, 0, 0);
    return r;
}

QRect scaled(const QRect& r, const ScaleFactor& s) {
    return QRect(int(r.left() * s.horizontal), int(r.top() * s.vertical), int(r.width() * s.horizontal),
                 int(r.height() * s.vertical));
}

// The caption's size in the area left once the reserved width and height are taken.
QRect measureCaption(const QFontMetrics& fm, const QString& title, int rw, int rh, const QRect& e) {
    const int f = e.bottom() - rh - e.top();
    const int c = e.right() - e.left() - rw;
    if (f < 0 || c < 0)
        return emptyRect();
    QRect caption(0, 0, 1, 1);
    caption.setLeft(0);
    caption.setRight(0);
    int g = 0;
    if (!title.isEmpty())
        for (const QString& line : title.split(QLatin1Char('\n')))
            g = std::max(g, fm.horizontalAdvance(line));
    if (c > 0)
        caption.setRight(std::min(g, c));
    caption.setTop(0);
    caption.setBottom(0);
    QRect r = e;
    r.setLeft(caption.left());
    r.setRight(caption.right());
    r.setHeight(1024);
    int h = fm.boundingRect(r, Qt::TextExpandTabs | Qt::TextWordWrap | Qt::TextWrapAnywhere, title).height();
    if (r.width() < 2 || r.height() < 2)
        h = 0;
    caption.setBottom(std::min(h, f));
    if (edgeWidth(caption) <= 0 || edgeHeight(caption) <= 0)
        return emptyRect();
    return caption;
}

} // namespace

struct ImageButtonObject::Placement {
    const QFontMetrics& fm;
    int border;
    int spacing;
};

QPixmap ImageButtonObject::getScaledImage(const QPixmap& picture) const {
    const ScaleFactor s = totalGeometryScale();
    int w = 0, h = 0;
    if (resize() == 0) {
        if (s.horizontal == 1 && s.vertical == 1)
            return picture;
        w = picture.width();
        h = picture.height();
    } else {
        w = int(imageWidth());
        h = int(imageHeight());
    }
    if (picture.isNull())
        return picture;
    return picture.scaled(int(w * s.horizontal), int(h * s.vertical),
                          resize() == 1 ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ImageButtonObject::setCurrentImage(const QPixmap& picture) {
    mCurrentImage = getScaledImage(picture);
    if (mImageLabel)
        mImageLabel->setPixmap(mCurrentImage);
}

std::int64_t ImageButtonObject::getButtonBorderSize() const {
    return mButtonStyle == 0 ? 2 : mButtonStyle == 3 ? 3 : 0;
}

QRect ImageButtonObject::getGeomAvailable() const {
    const ScaleFactor s = totalGeometryScale();
    QRect r = scaled(frame(), s);
    const int bw = int(getButtonBorderSize());
    const int hb = int(bw * s.horizontal);
    const int vb = int(bw * s.vertical);
    const QMargins m = margin();
    r.setLeft(r.left() + std::max(m.left(), hb));
    r.setTop(r.top() + std::max(m.top(), vb));
    r.setRight(r.right() - std::max(m.right(), hb));
    r.setBottom(r.bottom() - std::max(m.bottom(), vb));
    return r;
}

void ImageButtonObject::updateImage() {
    if (!mImageLabel)
        return;
    QSize s = mCurrentImage.size();
    const QRect g = getGeomAvailable();
    s.setWidth(std::min(s.width(), g.width()));
    s.setHeight(std::min(s.height(), g.height()));
    const int bw = mButtonStyle == 2 && !s.isEmpty() ? 2 : 0;
    mImageLabel->resize(s.width() + 2 * bw, s.height() + 2 * bw);
    mImageLabel->setStyleSheet(QStringLiteral("border: %1px outset gray; ").arg(bw));
    mShownImage = mCurrentImage.copy(QRect(QPoint(0, 0), s));
    mImageLabel->setPixmap(mShownImage);
    if (!mDownMarginsApplied)
        mImageLabelMargins = mImageLabel->contentsMargins();
}

void ImageButtonObject::updateLayout() {
    QLabel* caption = label();
    if (!mImageLabel || !caption)
        return;
    if (mBorder) {
        if (mButtonStyle == 0 || mButtonStyle == 3)
            setBorder(std::int64_t(1));
        else if (mButtonStyle == 1)
            setBorder(std::int64_t(-1));
        else if (mButtonStyle == 2)
            setBorder(std::int64_t(mImage.isNull() ? 1 : -1));
    } else {
        setBorder(std::int64_t(-1));
    }
    const bool down = isQtChecked() || mPressing;
    if (mButtonStyle == 2) {
        mImageLabel->setStyleSheet(
            QStringLiteral("border: %1px %2 gray; ").arg(2).arg(down ? QStringLiteral("inset") : QStringLiteral("outset")));
        if (!down) {
            mImageLabel->setContentsMargins(mImageLabelMargins);
            mDownMarginsApplied = false;
        } else if (!mDownMarginsApplied) {
            const QMargins m = mImageLabelMargins;
            mImageLabel->setContentsMargins(m.left() + 1, m.top() + 2, m.right(), m.bottom());
            mDownMarginsApplied = true;
        }
    }
    const QFontMetrics fm(caption->font());
    int pw = 0, ph = 0;
    if (!mImageLabel->pixmap(Qt::ReturnByValue).isNull()) {
        const int fw = mImageLabel->frameWidth();
        pw = mImageLabel->width() - 2 * fw + 1;
        ph = mImageLabel->height() - 2 * fw + 1;
    }
    QRect img;
    img.setRect(0, 0, pw, ph);
    QRect area;
    area.setRect(0, 0, frame().width() + 1, frame().height() + 1);
    area = scaled(area, totalGeometryScale());
    const int border = mButtonStyle == 1 || !mBorder ? 0 : 2;
    const Placement input{fm, border, int(mSpacing)};
    const int column = mHorzPlacement == 2 ? 1 : mHorzPlacement == 3 ? 2 : 0;
    const int row = mVertPlacement == 1 ? 0 : mVertPlacement == 3 ? 2 : 1;
    const std::int64_t h = horizontalAlign();
    const std::int64_t v = verticalAlign();
    const int gaColumn = h == 1 ? 0 : h == 3 ? 2 : 1;
    const int gaRow = v == 1 ? 0 : v == 3 ? 2 : 1;
    QRect cap;
    placeImageAndText(input, area, img, cap, column + 3 * row, gaColumn + 3 * gaRow, title(), mButtonStyle == 2,
                      mTextAlign, mNoAutoPadding);
    if (mButtonStyle != 2 && down) {
        img.translate(1, 1);
        cap.translate(1, 1);
    }
    Qt::Alignment flag = Qt::AlignHCenter;
    if (mTextAlign != 0 && pw > 0 && ph > 0)
        flag = mTextAlign == 1 ? Qt::AlignLeft : mTextAlign == 3 ? Qt::AlignRight : Qt::AlignHCenter;
    else
        flag = h == 1 ? Qt::AlignLeft : h == 3 ? Qt::AlignRight : Qt::AlignHCenter;
    mImageLabel->move(img.topLeft());
    cap.translate(int(mTextHOffset), int(mTextVOffset));
    caption->setGeometry(cap);
    caption->setAlignment(flag);
    regSync();
}

void ImageButtonObject::placeImageAndText(const Placement& P, QRect& area, QRect& img, QRect& cap, int ip, int ga,
                                          const QString& title, bool icon, std::int64_t textAlign,
                                          bool noPadding) const {
    const int ox = area.left();
    const int oy = area.top();
    QRect R = area;
    R.moveTo(0, 0);
    const int M = std::max(P.border, P.spacing);
    if (edgeWidth(img) < 1 || edgeHeight(img) < 1) {
        img = emptyRect();
    } else {
        img.setRight(std::min(img.right(), R.right() - 2 * M));
        img.setBottom(std::min(img.bottom(), R.bottom() - 2 * M));
    }
    int iw = edgeWidth(img);
    int ih = edgeHeight(img);
    img.setLeft(0);
    img.setTop(0);
    img.setRight(iw);
    img.setBottom(ih);
    int G = 0;
    if (iw >= 1 && ih > 0 && !title.isEmpty() && !noPadding) {
        QRect a = area;
        a.setHeight(1024);
        G = P.fm.boundingRect(a, 0, title).height() / 6;
    }
    const int H = icon && iw > 0 && ih > 0 ? P.border + 1 : 0;
    const int K = H > 0 ? H - 1 : 0;
    iw += G + H;
    ih += G + H;
    area.adjust(M, M, -M, -M);
    const QRect inner = area;
    const auto measure = [&](int rw, int rh) { return measureCaption(P.fm, title, rw, rh, inner); };
    const auto place = [&](QRect caption, int imgDx, int imgDy, int capDx, int capDy) {
        cap = caption;
        img.translate(imgDx, imgDy);
        cap.translate(capDx, capDy);
    };
    const bool centre = ga % 3 == 1;
    const bool right = ga % 3 == 2;
    const auto offsets = [&](const QRect& caption, int& px, int& cx) {
        const int tw = edgeWidth(caption);
        px = cx = 0;
        if (centre) {
            px = iw < tw ? (tw - iw) / 2 : 0;
            cx = tw < iw ? (iw - tw) / 2 : 0;
        } else if (right) {
            px = iw < tw ? tw + K + G - iw : G + K;
            cx = tw < iw ? K + G + iw - tw : 0;
        }
    };
    const auto vcentre = [&](const QRect& caption, int& py, int& cy) {
        const int th = edgeHeight(caption);
        py = ih < th ? (th - ih) / 2 : 0;
        cy = th < ih ? (ih - th) / 2 : 0;
    };
    int px = 0, cx = 0, py = 0, cy = 0;
    switch (icon && ip == 4 ? 1 : ip) {
    case 0: place(measure(iw, ih), 0, 0, iw, ih); break;
    case 1: {
        const QRect c = measure(0, ih);
        offsets(c, px, cx);
        place(c, px, 0, cx, ih);
        break;
    }
    case 2: {
        const QRect c = measure(iw, ih);
        place(c, edgeWidth(c) != 0 ? edgeWidth(c) + K + G : 0, 0, 0, ih);
        break;
    }
    case 3: {
        const QRect c = measure(iw, 0);
        vcentre(c, py, cy);
        place(c, 0, py, iw, cy);
        break;
    }
    case 4: {
        const QRect c = measure(0, 0);
        offsets(c, px, cx);
        vcentre(c, py, cy);
        place(c, px, py, cx, cy);
        break;
    }
    case 5: {
        const QRect c = measure(iw, 0);
        vcentre(c, py, cy);
        place(c, edgeWidth(c) != 0 ? edgeWidth(c) + K + G : 0, py, 0, cy);
        break;
    }
    case 6: {
        const QRect c = measure(iw, ih);
        place(c, 0, edgeHeight(c) != 0 ? edgeHeight(c) + K + G : 0, iw, 0);
        break;
    }
    case 7: {
        const QRect c = measure(0, ih);
        offsets(c, px, cx);
        place(c, px, edgeHeight(c) != 0 ? G + K + edgeHeight(c) : 0, cx, 0);
        break;
    }
    default: {
        const QRect c = measure(iw, ih);
        place(c, edgeWidth(c) != 0 ? edgeWidth(c) + G + K : 0, edgeHeight(c) != 0 ? edgeHeight(c) + G + K : 0, 0, 0);
        break;
    }
    }
    if (edgeHeight(img) < 1 || edgeWidth(img) < 1)
        img = emptyRect();
    QRect bounds;
    bounds.setLeft(std::min(cap.left(), img.left()));
    bounds.setTop(std::min(cap.top(), img.top()));
    bounds.setRight(std::max(cap.right(), img.right()));
    bounds.setBottom(std::max(cap.bottom(), img.bottom()));
    area = bounds;
    const int fw = std::max(0, R.right() - 2 * M - R.left()) - std::max(0, edgeWidth(bounds));
    const int fh = std::max(0, R.bottom() - 2 * M - R.top()) - std::max(0, edgeHeight(bounds));
    const auto half = [noPadding](int x) { return noPadding && x % 2 != 0 ? (x + 1) / 2 : x / 2; };
    const int dxs[] = {M, M + half(fw), M + fw};
    const int dys[] = {M, M + half(fh), M + fh};
    img.translate(dxs[ga % 3], dys[ga / 3]);
    cap.translate(dxs[ga % 3], dys[ga / 3]);
    if (iw != 0 && ih != 0) {
        img.setTop(std::max(img.top(), R.top() + M));
        img.setLeft(std::max(img.left(), R.left() + M));
        img.setRight(std::min(img.right(), R.right() - M));
        img.setBottom(std::min(img.bottom(), R.bottom() - M));
    }
    img.translate(ox, oy);
    cap.translate(ox, oy);
    if (textAlign != 0 && edgeWidth(img) >= 1 && edgeHeight(img) >= 1) {
        if (ip % 3 == 0) {
            cap.setRight(inner.right());
        } else if (ip % 3 == 2) {
            cap.setLeft(inner.left());
        } else if (edgeWidth(img) >= edgeWidth(cap)) {
            cap.setLeft(img.left());
            cap.setRight(img.right());
        }
    }
}

QString ImageButtonObject::optionalStyle() const {
    auto& self = const_cast<ImageButtonObject&>(*this);
    const QString id = self.styleSheetIdentifier();
    const QString name = QStringLiteral("jex-button-text");
    QString sheet = DisplayObject::optionalStyle();
    sheet += QLatin1Char('#') + name + QStringLiteral("{ border-style: none } ");
    const QString fg = mStateFgStyle.isEmpty() ? fgColorStyle() : mStateFgStyle;
    if (!fg.isEmpty())
        sheet += QLatin1Char('#') + name + QStringLiteral(" { ") + fg + QStringLiteral("} ");
    if (!inactiveFgColorStyle().isEmpty())
        sheet += QLatin1Char('#') + name + QStringLiteral(":disabled { ") + inactiveFgColorStyle() + QStringLiteral("} ");
    const auto background = [this](std::int64_t index) {
        if (index == 0)
            return QString();
        return brushToStyleSheet(QBrush(QColor::fromRgba(QRgb(colorTableValue(context(), index))))).first;
    };
    const QString hovered = background(mHoveredBgColor);
    const QString pushing = background(mPushingBgColor);
    const QString pushed = background(mPushedBgColor);
    QString raised, sunken;
    if (!mBorder) {
        raised = sunken = QStringLiteral("border: none; ");
    } else if (mButtonStyle == 1) {
        raised = borderInfoToStyleSheet(borderTypeToBorderInfo(context(), 12));
        sunken = borderInfoToStyleSheet(borderTypeToBorderInfo(context(), 11));
    } else if (mButtonStyle == 2 && !mImage.isNull()) {
        raised = sunken = borderInfoToStyleSheet(borderTypeToBorderInfo(context(), -1));
    } else if (mButtonStyle == 0 || mButtonStyle == 2 || mButtonStyle == 3) {
        raised = borderInfoToStyleSheet(borderTypeToBorderInfo(context(), 1));
        sunken = borderInfoToStyleSheet(borderTypeToBorderInfo(context(), 0));
    }
    sheet += QLatin1Char('#') + id + QStringLiteral(":hover { ") + hovered + raised + QStringLiteral("} ");
    sheet += QLatin1Char('#') + id + QStringLiteral(":pressed { ") + (isCheckable() ? pushing : pushed) + sunken +
             QStringLiteral("} ");
    if (!(mButtonStyle == 2 && !mImage.isNull())) {
        const QString checked = !pushed.isEmpty() ? pushed : bgColorStyle().isEmpty() ? mCheckedPatternStyle : QString();
        sheet += QLatin1Char('#') + id + QStringLiteral(":checked { ") + checked + sunken + QStringLiteral("} ");
    }
    return sheet;
}

} // namespace jex::objects::compatible
