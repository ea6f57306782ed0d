#pragma once

#include <cstddef>
#include <cstdint>
#include <stack>
#include <utility>
#include <vector>

// A small framework for character-driven machines. Characters arrive one at a
// time; a machine may consume a character itself (HandleCharacter), otherwise
// the character joins the buffer and the transitions of the current state are
// searched for in the whole buffer, letter case ignored. The first transition
// (in list order) whose token occurs anywhere in the buffer clears the buffer
// and pushes its target state.
//
// Searching the whole buffer after every character costs time quadratic in
// the length of a stretch without a match. The machine therefore remembers,
// per state, how much of the buffer is known to hold none of that state's
// tokens, and only looks at occurrences ending in the rest: the outcome is
// the same as a search of the whole buffer, at a cost linear in the input.
// That knowledge stays valid while the buffer only grows, which is why the
// buffer changes only through AppendToBuffer and ClearBuffer.
template <typename TToken, typename TChar>
class CorFSMBase {
public:
    struct Transition {
        TToken token;
        int32_t fromState;
        int32_t toState;
    };
    typedef std::vector<Transition> TransitionList;

    CorFSMBase() { Reset(); }
    virtual ~CorFSMBase() { Reset(); }

    CorFSMBase(const CorFSMBase&) = delete;
    CorFSMBase& operator=(const CorFSMBase&) = delete;

    void ProcessCharacter(TChar character)
    {
        const int32_t oldState = GetCurrentState();
        if (mTransitions.empty())
            UseTransitions(BuildTransitions());
        if (!HandleCharacter(character)) {
            AppendToBuffer(character);
            MatchTransitions();
        }
        const int32_t newState = GetCurrentState();
        if (newState != oldState)
            OnStateChanged(oldState, newState);
    }

    int32_t GetCurrentState() const { return mStates.top(); }

    // Empties the buffer and the transitions; the states stay.
    void Reset()
    {
        ClearBuffer();
        mTransitions.clear();
        mLoweredTokens.clear();
    }

    static TToken ToLower(const TToken& text)
    {
        TToken lowered(text);
        for (TChar& character : lowered)
            character = ToLowerCharacter(character);
        return lowered;
    }

protected:
    virtual TransitionList BuildTransitions() = 0;
    // True when the machine consumed the character: it then neither joins
    // the buffer nor triggers matching.
    virtual bool HandleCharacter(TChar character) = 0;
    virtual void OnStateChanged(int32_t oldState, int32_t newState) = 0;

    virtual void MatchTransitions()
    {
        const int32_t state = GetCurrentState();
        const size_t searched = SearchedLength(state);
        for (size_t i = 0; i < mTransitions.size(); ++i) {
            if (mTransitions[i].fromState == state && OccursAfter(mLoweredTokens[i], searched)) {
                ClearBuffer();
                PushState(mTransitions[i].toState);
                return;
            }
        }
        SetSearchedLength(state, mBuffer.size());
    }

    void PushState(int32_t state) { mStates.push(state); }
    // Pops up to count states; the start state at the bottom stays.
    void PopStates(size_t count)
    {
        for (; count > 0 && mStates.size() > 1; --count)
            mStates.pop();
    }

    const TToken& GetBuffer() const { return mBuffer; }
    void AppendToBuffer(TChar character) { mBuffer.push_back(character); }
    void ClearBuffer()
    {
        mBuffer.clear();
        mSearchedLengths.clear();
    }

private:
    static TChar ToLowerCharacter(TChar character)
    {
        if (character >= TChar('A') && character <= TChar('Z'))
            return static_cast<TChar>(character - TChar('A') + TChar('a'));
        return character;
    }

    void UseTransitions(TransitionList built)
    {
        mTransitions = std::move(built);
        mLoweredTokens.clear();
        for (const Transition& transition : mTransitions)
            mLoweredTokens.push_back(ToLower(transition.token));
        mSearchedLengths.clear();
    }

    // Whether the lowered token occurs in the buffer ending after the first
    // `searched` characters, which are known to hold no complete occurrence.
    bool OccursAfter(const TToken& loweredToken, size_t searched) const
    {
        const size_t length = loweredToken.size();
        if (length == 0)
            return true;
        for (size_t end = searched + 1 > length ? searched + 1 : length; end <= mBuffer.size(); ++end) {
            size_t matched = 0;
            while (matched < length &&
                   ToLowerCharacter(mBuffer[end - 1 - matched]) == loweredToken[length - 1 - matched])
                ++matched;
            if (matched == length)
                return true;
        }
        return false;
    }

    size_t SearchedLength(int32_t state) const
    {
        for (const auto& searched : mSearchedLengths)
            if (searched.first == state)
                return searched.second;
        return 0;
    }

    void SetSearchedLength(int32_t state, size_t length)
    {
        for (auto& searched : mSearchedLengths)
            if (searched.first == state) {
                searched.second = length;
                return;
            }
        mSearchedLengths.emplace_back(state, length);
    }

    TransitionList mTransitions;
    std::stack<int32_t> mStates;
    TToken mBuffer;
    // Parallel to transitions: each token lowered once.
    std::vector<TToken> mLoweredTokens;
    // Per state: the length of the buffer prefix known to hold none of the
    // state's tokens.
    std::vector<std::pair<int32_t, size_t>> mSearchedLengths;
};
