#pragma once

#include <printwell/svg_page.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QTimer;

// Decodes a print stream that arrives in pieces into its paper information and its pages,
// announcing each as soon as its last byte has arrived. Chunk sizes come from outside: a chunk
// above `maxChunkSize`, a negative size, a payload that does not inflate to its stated size, a
// stream whose payloads inflate to more than `maxStreamSize` in all and a stream that stops
// arriving before its end all fail the stream, with `errorString` saying which; bytes whose
// first chunk is none are said to be no print stream. A page that cannot be read (not
// well-formed, nested too deep) costs only itself: it is stored as it came, and the page view
// shows it as a page that says why.
class PrintStreamDecoder : public QObject
{
    Q_OBJECT
public:
    class PaperInfo
    {
    public:
        bool valid = false;
        double version = 0;
        QString title;
        QString dataType;
        QString key;
        int paperSize = 0;
        int paperWidth = 0;
        int paperHeight = 0;
        int orientation = 0;
        double originX = 0;
        double originY = 0;
    };

    // The largest payload a chunk may store or inflate to.
    static constexpr qint64 maxChunkSize = 256 * 1024 * 1024;
    // The most that the payloads of one stream may inflate to together.
    static constexpr qint64 maxStreamSize = 512 * 1024 * 1024;
    // How long a stream may wait for its next piece before it fails, by default.
    static constexpr int defaultStallTimeout = 60 * 1000;

    explicit PrintStreamDecoder(QObject* parent = nullptr);
    ~PrintStreamDecoder() override;

    void init();
    bool load(const QByteArray& bytes);
    bool isFinished() const { return m_finished; }
    // The stream failed: a format error, or no piece arrived within the stall time-out.
    bool isFailed() const { return m_failed; }
    // Why the stream failed, in English; empty while it has not.
    QString errorString() const { return m_error; }
    bool isValid() const { return m_paperInfo.valid && !m_pages.isEmpty(); }
    int pageCount() const { return m_pages.size(); }
    const SvgPage* getPage(int index) const;
    PaperInfo paperInfo() const { return m_paperInfo; }

    // Milliseconds without a new piece after which an unfinished stream fails; 0 waits for ever.
    void setStallTimeout(int ms);
    int stallTimeout() const { return m_stallTimeout; }

signals:
    void infoStored();
    void pageStored(int pageNo, const SvgPage* page);
    void finished();
    // The stream stopped arriving before its end chunk (emitted once; `load` then fails).
    void stalled();

private:
    enum class Step { Wait, Next, Stop, Fail };
    Step decodeChunk(qsizetype& pos);
    Step fail(const QString& error);
    void stall();

    QList<SvgPage> m_pages;
    bool m_finished = false;
    bool m_failed = false;
    bool m_started = false; // the first chunk's header has come whole
    bool m_loading = false;
    quint64 m_generation = 0;
    int m_imageCount = 0;
    qint64 m_decodedSize = 0;
    QString m_error;
    PaperInfo m_paperInfo;
    QByteArray m_buffer;
    QByteArray m_rawChunks;
    QMap<QString, SvgPage::ImageInfo> m_pendingImages;
    int m_stallTimeout = defaultStallTimeout;
    QTimer* m_stallTimer = nullptr;
};
