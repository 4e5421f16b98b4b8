// JSON of a script's values at a bounded cost, whatever their shape. JSON.stringify is native
// code the time limit cannot end: its time grows with the members it writes, with the length
// of every string it writes (ten thousand references to one long string are ten thousand
// copies), with what a `toJSON` hands it, and with the square of the depth. So JSON.stringify
// writes only a value it is sure to write quickly and short; any other is written here by
// script code, which the time limit can end, and which stops at its bound.
var _boundedJSON = (function () {
    // What JSON.stringify may write by itself: at most this many members in all, nesting at
    // most this deep (as deep as the application takes JSON from a plugin).
    var nativeMembers = 10000;
    var nativeDepth = 256;
    // The longest text JSON writes for a number ("-1.7976931348623157e+308"), boolean or null.
    var longestScalar = 24;
    var cutMarker = JSON.stringify('…');

    function tag(value) {
        return Object.prototype.toString.call(value);
    }

    // Text put together piece by piece that stops at `limit` characters; `full` says that
    // some was cut off there.
    function Text(limit) {
        this.pieces = [];
        this.length = 0;
        this.limit = limit;
        this.full = false;
    }
    Text.prototype.room = function () {
        return this.limit - this.length;
    };
    Text.prototype.put = function (text) {
        if (this.full) return;
        if (text.length > this.room()) {
            text = leading(text, this.room());
            this.full = true;
        }
        this.pieces.push(text);
        this.length += text.length;
    };
    // A string as JSON, of no more of it than can still be written.
    Text.prototype.putString = function (text) {
        this.put(JSON.stringify(text.length > this.room() ? leading(text, this.room()) : text));
    };
    Text.prototype.join = function () {
        return this.pieces.join('');
    };

    // What a text of `limit` characters at most is put together from, before any of it is made:
    // strings are kept as they are and counted at their shortest JSON (the text and its quotes),
    // so that a text sure to pass the limit is known to as soon as the count does, without a
    // copy of any string. `full` says that the count passed the limit; `text()` then makes the
    // text, a Text whose `full` says whether it still passed the limit (escapes lengthen it).
    function Tally(limit) {
        this.pieces = [];
        this.length = 0;
        this.limit = limit;
        this.full = false;
    }
    Tally.prototype.count = function (piece, length) {
        this.pieces.push(piece);
        this.length += length;
        if (this.length > this.limit) this.full = true;
    };
    Tally.prototype.put = function (text) {
        this.count(text, text.length);
    };
    Tally.prototype.putString = function (text) {
        this.count({ string: text }, text.length + 2);
    };
    Tally.prototype.text = function () {
        var out = new Text(this.limit);
        for (var i = 0; i < this.pieces.length && !out.full; i++) {
            var piece = this.pieces[i];
            if (typeof piece === 'string') out.put(piece);
            else out.putString(piece.string);
        }
        return out;
    };

    // The first `count` characters of `text`, less the first half of a pair cut in two.
    function leading(text, count) {
        var last = text.charCodeAt(count - 1);
        return text.slice(0, last >= 0xd800 && last <= 0xdbff ? count - 1 : count);
    }

    // Number, String, Boolean and BigInt objects, which JSON writes as the value they wrap.
    var wrappers = [
        { tag: '[object Number]', brand: Number.prototype.valueOf, value: Number },
        { tag: '[object String]', brand: String.prototype.valueOf, value: String },
        { tag: '[object Boolean]', brand: Boolean.prototype.valueOf, value: function (object) {
            return Boolean.prototype.valueOf.call(object);
        } },
        { tag: '[object BigInt]', brand: BigInt.prototype.valueOf, value: function (object) {
            return BigInt.prototype.valueOf.call(object);
        } }
    ];

    // Which of the wrappers `object` is, if any. Its tag tells, unless the object (or its
    // prototype) names one of its own, which any object may: the wrapped value is then asked
    // for, which only a wrapper of that kind gives.
    function wrapperOf(object) {
        if (ArrayBuffer.isView(object)) return undefined;  // named by their own kind, and many
        var named = object[Symbol.toStringTag] !== undefined, name = named ? '' : tag(object);
        for (var i = 0; i < wrappers.length; i++) {
            if (!named) {
                if (name === wrappers[i].tag) return wrappers[i];
                continue;
            }
            try {
                wrappers[i].brand.call(object);
                return wrappers[i];
            } catch (error) {
                // Not of this kind.
            }
        }
        return undefined;
    }

    // How JSON reads the members of an array or object: how many, the key of each, and whether
    // it writes them as an array. Keys are made as they are read: a typed array may hold millions.
    function membersOf(node) {
        if (Array.isArray(node)) return { count: node.length, key: String, isArray: true };
        if (ArrayBuffer.isView(node) && typeof node.length === 'number') return { count: node.length, key: String };
        var keys = Object.keys(node);
        return { count: keys.length, key: function (i) { return keys[i]; } };
    }

    // Whether JSON.stringify writes `value` (an object) quickly and gives the text `write` would:
    // few members, shallow, no `toJSON` or wrapper whose text it cannot foresee, and strings and
    // keys short enough for the text to stay within `bounds.chars` even were each character escaped.
    function writesNatively(value, bounds) {
        var members = Math.min(nativeMembers, bounds.members), deepest = Math.min(nativeDepth, bounds.depth);
        var chars = 0, pending = [value, 1];
        while (pending.length > 0) {
            var depth = pending.pop(), node = pending.pop();
            if (depth > deepest || typeof node.toJSON === 'function' || wrapperOf(node) !== undefined) return false;
            var list = membersOf(node);
            if (list.count > members) return false;
            members -= list.count;
            chars += 2 + list.count;
            for (var i = 0; i < list.count; i++) {
                var key = list.key(i), member = node[key], type = typeof member;
                if (!list.isArray) chars += 6 * key.length + 3;
                if (type === 'string') {
                    chars += 6 * member.length + 2;
                } else if (type === 'object' && member !== null) {
                    pending.push(member, depth + 1);
                } else if (type === 'bigint' || (type === 'function' && typeof member.toJSON === 'function')) {
                    return false;
                } else {
                    chars += longestScalar;
                }
            }
            if (chars > bounds.chars) return false;
        }
        return true;
    }

    // The member as JSON writes it: what its toJSON gives, a wrapper as the value it wraps.
    function resolved(holder, key) {
        var member = holder[key], type = typeof member;
        if ((type === 'object' && member !== null) || type === 'function' || type === 'bigint') {
            var toJSON = member.toJSON;
            if (typeof toJSON === 'function') member = toJSON.call(member, key);
        }
        if (typeof member === 'object' && member !== null) {
            var wrapper = wrapperOf(member);
            if (wrapper !== undefined) member = wrapper.value(member);
        }
        return member;
    }

    // Whether JSON writes the (resolved) member at all: as an object member, or as itself in an array.
    function isWritten(member) {
        var type = typeof member;
        return type !== 'undefined' && type !== 'function' && type !== 'symbol';
    }

    // JSON of `value` as JSON.stringify writes it, within `bounds` = { chars, members, depth }:
    // past `members` members in all (counted depth first as they are written), the rest of each
    // array is one last element "…" and of each object one last member "…": "…"; arrays and
    // objects nesting deeper than `depth` are written as "…"; the text stops at `chars`
    // characters, and `cut` then says so. `text` is undefined where JSON.stringify gives
    // undefined. Throws where it throws (a cycle, a BigInt). The pieces go to `out`, a Text of
    // `bounds.chars` unless the caller hands a Tally (which `whole` does), whose count ends the
    // walk with `cut`, and no text, as soon as it passes the bound.
    function write(value, bounds, out) {
        if (typeof value === 'object' && value !== null && writesNatively(value, bounds)) {
            return { text: JSON.stringify(value), cut: false };
        }
        out = out || new Text(bounds.chars);
        var written = 0, path = new Set();

        function writeMember(member, depth) {
            if (typeof member === 'string') {
                out.putString(member);
            } else if (typeof member === 'object' && member !== null) {
                writeNode(member, depth);
            } else {
                out.put(JSON.stringify(member));  // a number, boolean or null; throws for a BigInt
            }
        }

        function writeNode(node, depth) {
            if (path.has(node)) throw new TypeError('JSON.stringify cannot serialize cyclic structures.');
            if (depth > bounds.depth) return out.put(cutMarker);
            path.add(node);
            var list = membersOf(node), any = false;
            out.put(list.isArray ? '[' : '{');
            for (var i = 0; i < list.count && !out.full; i++) {
                if (written === bounds.members) {
                    out.put((any ? ',' : '') + (list.isArray ? cutMarker : cutMarker + ':' + cutMarker));
                    break;
                }
                written++;
                var key = list.key(i), member = resolved(node, key);
                if (list.isArray) {
                    if (any) out.put(',');
                    if (isWritten(member)) writeMember(member, depth + 1);
                    else out.put('null');
                    any = true;
                } else if (isWritten(member)) {
                    if (any) out.put(',');
                    out.putString(key);
                    out.put(':');
                    writeMember(member, depth + 1);
                    any = true;
                }
            }
            out.put(list.isArray ? ']' : '}');
            path.delete(node);
        }

        var top = resolved({ '': value }, '');
        if (!isWritten(top)) return { text: undefined, cut: false };
        writeMember(top, 1);
        if (!(out instanceof Tally)) return { text: out.join(), cut: out.full };
        if (out.full) return { text: undefined, cut: true };
        var made = out.text();
        return { text: made.join(), cut: made.full };
    }

    // JSON.stringify(value) for a value handed to the application, refused with a RangeError
    // when its text would be longer than `limit` characters. The refusal costs a count of the
    // text, not the text: no string is copied for a value sure to be refused.
    function whole(value, limit) {
        var bounds = { chars: limit, members: Infinity, depth: Infinity };
        var json = write(value, bounds, new Tally(limit));
        if (json.cut) throw new RangeError('The value is too large: its JSON is longer than ' + limit + ' characters.');
        return json.text;
    }

    // A plain copy of the object `value` (what JSON reads of it) for a module that keeps what it
    // shows (the mini window reads its item again at each rebuild), in which a text under one of
    // `keys` (in any of its objects) longer than `limit` characters is cut to its first `limit`,
    // before anything copies it: a row shows a few hundred characters, and a text of megabytes
    // would otherwise be copied whole at every step to the screen. `value` itself where it is no
    // object (the module refuses it), null where JSON cannot write it.
    function shown(value, keys, limit) {
        if (typeof value !== 'object' || value === null || Array.isArray(value)) return value;
        var text;
        try {
            text = JSON.stringify(value, function (key, member) {
                var cut = typeof member === 'string' && member.length > limit && keys.indexOf(key) >= 0;
                return cut ? leading(member, limit) : member;
            });
        } catch (error) {
            return null;  // a cycle, a BigInt, a getter that throws: no JSON, as the module would find
        }
        return text === undefined ? null : JSON.parse(text);
    }

    return { write: write, whole: whole, shown: shown, Text: Text };
})();
