/*
 * Stateless rules on run options: conflictOf checks how options combine and returns the first
 * clash it meets, while the two path functions work on environment values handed in by the caller.
 */
#include "RunOptions.h"

#include "StateFolder.h"

std::optional<std::string> conflictOf(const RunOptions& options)
{
    if (options.headless && !options.replay)
        return "--headless goes with --replay FILE";
    if (options.replay && (options.seed || options.record))
        return "--replay plays the recording's own seed and records nothing: leave out --seed and --record";
    if (options.replay && options.newWorld)
        return "--replay plays the recording's own world and keeps none: leave out --new";
    if (options.exportClip && !options.replay)
        return "--export goes with --replay FILE";
    if (options.exportClip && options.headless)
        return "--export draws the clip and needs the display: leave out --headless";
    if ((options.from || options.to) && !options.exportClip)
        return "--from and --to go with --export CLIP";
    // Equal ends are refused too, so --from 5 --to 5 conflicts; with one end missing there is
    // nothing to compare.
    if (options.from && options.to && *options.to <= *options.from)
        return "--to must come after --from";
    return std::nullopt;
}

std::optional<std::filesystem::path> lastRunPath(const char* stateHome, const char* home)
{
    const auto folder = gameStateFolder(stateHome, home);
    if (!folder)
        return std::nullopt;
    return *folder / "last-run.cwrec";
}

RunOptions fromCallerFolder(RunOptions options, const char* callerFolder)
{
    // Joining to a relative folder would still give a relative path, so the options then come back
    // unchanged.
    if (callerFolder == nullptr || !std::filesystem::path(callerFolder).is_absolute())
        return options;
    // Pointers let the loop rewrite the copy's own fields: run.cwrec under /tmp becomes
    // /tmp/run.cwrec.
    for (auto* file : {&options.record, &options.replay, &options.exportClip})
        if (*file && file->value().is_relative())
            *file = std::filesystem::path(callerFolder) / file->value();
    return options;
}
