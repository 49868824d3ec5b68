#pragma once

#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

// Runs work a piece per turn of the event loop, so the windows go on drawing in between. Each
// piece gets the deadline by which to return, `budgetMs` away, and answers true once the work is
// done. The next piece is asked for only once one has returned, so the events and timers due
// meanwhile come first. A piece may start or stop its timer itself; its answer then counts for
// nothing.
class PieceTimer
{
public:
    using Piece = std::function<bool(const QDeadlineTimer& deadline)>;

    PieceTimer(int budgetMs, Piece piece);
    PieceTimer(const PieceTimer&) = delete;
    PieceTimer& operator=(const PieceTimer&) = delete;

    // The next piece runs on the next turn (instead of any due).
    void start();
    void stop();
    // A piece is due.
    bool isActive() const { return m_next.isActive(); }

private:
    void runPiece();

    int m_budgetMs;
    Piece m_piece;
    QTimer m_next;
    // Counts starts and stops, to tell whether a piece made one.
    quint64 m_generation = 0;
};
