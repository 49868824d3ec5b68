#include "platform/PieceTimer.h"

#include <utility>

PieceTimer::PieceTimer(int budgetMs, Piece piece) : m_budgetMs(budgetMs), m_piece(std::move(piece))
{
    // A zero single-shot timer fires on the next turn, after the events waiting.
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    QObject::connect(&m_next, &QTimer::timeout, &m_next, [this] { runPiece(); });
}

void PieceTimer::start()
{
    ++m_generation;
    m_next.start();
}

void PieceTimer::stop()
{
    ++m_generation;
    m_next.stop();
}

void PieceTimer::runPiece()
{
    const quint64 generation = m_generation;
    if (!m_piece(QDeadlineTimer(m_budgetMs)) && generation == m_generation)
        m_next.start();
}
