// The demo server's availability engine, as the server publishes it for the
// client's workbench. A structure lists the open-time events of its
// availability calendar that carry its event name; its open times are those
// listings, less the busy time of the calendars it avoids (with the minutes
// it keeps free before and after) when its settings say to avoid them. The
// changes of a drag are laid over the snapshot first.
var OVWorkbench = (function () {
    "use strict";
    var HOUR = 3600000;
    var held = { listings: [], busy: [], longest: 0 };

    function bare(id) {
        var text = String(id || "");
        var cut = text.lastIndexOf("/");
        return cut < 0 ? text : text.slice(cut + 1);
    }
    function iso(ms) { return new Date(ms).toISOString(); }
    function byStart(a, b) { return a.start - b.start || a.end - b.end; }

    // The snapshot: {"listings": [{eventId, calendar: "auto"|"manual", title, start, end}],
    // "busy": [{id, calendarId, start, end}]}, dates as ISO texts. The busy
    // times are kept sorted by start, with the longest one's length, so a
    // span finds the busy times that may overlap it by a binary search.
    function open(text) {
        var snapshot = JSON.parse(text);
        var busy = (snapshot.busy || []).map(function (b) {
            return { id: b.id, calendarId: b.calendarId, start: Date.parse(b.start), end: Date.parse(b.end) };
        }).sort(byStart);
        var longest = 0;
        busy.forEach(function (b) { longest = Math.max(longest, b.end - b.start); });
        held = {
            listings: (snapshot.listings || []).map(function (l) {
                return { eventId: l.eventId, calendar: l.calendar, title: l.title,
                    start: Date.parse(l.start), end: Date.parse(l.end) };
            }),
            busy: busy,
            longest: longest
        };
        return Promise.resolve();
    }

    // Listings with the changes laid over; busy times moved away by a change
    // (by id) and the busy times the changes add.
    function withChanges(changes) {
        var listings = held.listings;
        var moved = {};
        var added = [];
        (changes || []).forEach(function (change) {
            if (change.kind === "listing" && change.id !== undefined) {
                listings = listings.map(function (l) {
                    return bare(l.eventId) === bare(change.id)
                        ? { eventId: l.eventId, calendar: l.calendar, title: l.title, start: change.start, end: change.end }
                        : l;
                });
            } else if (change.kind === "listing") {
                listings = listings.concat([{ eventId: undefined, calendar: change.calendarId, title: change.title,
                    start: change.start, end: change.end }]);
            } else if (change.kind === "busy") {
                if (change.id !== undefined)
                    moved[change.id] = true;
                added.push({ id: change.id, calendarId: change.calendarId, start: change.start, end: change.end });
            }
        });
        return { listings: listings, moved: moved, added: added };
    }

    // The index of the first busy time that may overlap a span from `start`.
    function firstFrom(start) {
        var busy = held.busy;
        var low = 0;
        var high = busy.length;
        var from = start - held.longest;
        while (low < high) {
            var middle = (low + high) >> 1;
            if (busy[middle].start < from) low = middle + 1;
            else high = middle;
        }
        return low;
    }

    function cut(pieces, from, to) {
        var next = [];
        for (var k = 0; k < pieces.length; ++k) {
            var p = pieces[k];
            if (to <= p.start || from >= p.end) { next.push(p); continue; }
            if (from > p.start) next.push({ start: p.start, end: from });
            if (to < p.end) next.push({ start: to, end: p.end });
        }
        return next;
    }

    function openTimes(spans, state, avoid) {
        if (!avoid || !avoid.avoid)
            return spans;
        var before = (avoid.minutesBefore || 0) * 60000;
        var after = (avoid.minutesAfter || 0) * 60000;
        var which = Array.isArray(avoid.calendarIds) ? avoid.calendarIds : null;
        var busy = held.busy;
        var result = [];
        for (var s = 0; s < spans.length; ++s) {
            var span = spans[s];
            var pieces = [span];
            var avoided = function (b) {
                if (which && which.indexOf(b.calendarId) < 0)
                    return;
                pieces = cut(pieces, b.start - before, b.end + after);
            };
            for (var i = firstFrom(span.start - before); i < busy.length && busy[i].start < span.end + before; ++i)
                if (!state.moved[busy[i].id])
                    avoided(busy[i]);
            state.added.forEach(avoided);
            result = result.concat(pieces);
        }
        return result;
    }

    function draw(structure, state) {
        var input = structure.input || {};
        var name = input.eventName;
        if (!name)
            return { problem: "The availability has no event name." };
        var calendar = input.mode === "manual" ? "manual" : "auto";
        var from = Date.parse(structure.from + "T00:00:00");
        var to = Date.parse(structure.to + "T00:00:00");
        var mine = state.listings.filter(function (l) {
            return l.title === name && (l.calendar === undefined || l.calendar === calendar)
                && !(isFinite(from) && l.end <= from) && !(isFinite(to) && l.start >= to);
        }).sort(byStart);
        var open = openTimes(mine.map(function (l) { return { start: l.start, end: l.end }; }), state, input.calendar);
        var view = {
            listings: mine.map(function (l) {
                var listing = { start: iso(l.start), end: iso(l.end), title: l.title, calendarId: calendar };
                if (l.eventId !== undefined) listing.eventId = l.eventId;
                return listing;
            }),
            open: open.map(function (s) { return { start: iso(s.start), end: iso(s.end) }; })
        };
        if (structure.pageId !== undefined) {
            var slots = [];
            open.forEach(function (s) {
                for (var at = s.start; at + 1800000 <= s.end; at += 1800000)
                    slots.push({ start: iso(at), end: iso(at + 1800000) });
            });
            view.slots = slots;
        }
        return view;
    }

    return {
        open: open,
        view: function (text) {
            return Promise.resolve(JSON.stringify(draw(JSON.parse(text), withChanges([]))));
        },
        views: function (text) {
            var asked = JSON.parse(text);
            var state = withChanges(asked.changes);
            return Promise.resolve(JSON.stringify(asked.structures.map(function (s) { return draw(s, state); })));
        }
    };
})();
