// The precompiled header is built with this empty source.
