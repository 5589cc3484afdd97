#!/usr/bin/env bash
# One plain HTTP/1.0 request to a server of this machine or of a test host, in bash alone (its
# /dev/tcp): the answer's body on standard output; exit 0 for a 2xx answer, 1 for another (its status
# line on standard error) or none, 2 for a bad call, 124 when the answer did not come in time.
#
#   bash scripts/http.sh [-X METHOD] [-H "Name: value"]... [-d TEXT | --data-file FILE] [-m SECONDS] URL
#
# URL is http://HOST:PORT/PATH with a numeric or named host; there is no TLS.
set -euo pipefail

args=("$@")
method=GET
headers=()
data=
data_file=
seconds=5
url=
while (($#)); do
  case $1 in
    -X) method=$2; shift 2 ;;
    -H) headers+=("$2"); shift 2 ;;
    -d) data=$2; shift 2 ;;
    --data-file) data_file=$2; shift 2 ;;
    -m) seconds=$2; shift 2 ;;
    -*) echo "http: unknown option $1" >&2; exit 2 ;;
    *) url=$1; shift ;;
  esac
done
if [[ ! $url =~ ^http://([^/:]+):([0-9]+)(/.*)?$ ]]; then
  echo "http: an address http://HOST:PORT/PATH is needed, not \"$url\"" >&2
  exit 2
fi
host=${BASH_REMATCH[1]}
port=${BASH_REMATCH[2]}
path=${BASH_REMATCH[3]:-/}

# The whole exchange is bounded: the script runs itself again under timeout.
if [[ -z ${ZINTARO_HTTP_TIMED:-} ]]; then
  ZINTARO_HTTP_TIMED=1 exec timeout "$seconds" bash "$0" "${args[@]}"
fi

exec 3<>"/dev/tcp/$host/$port"
{
  printf '%s %s HTTP/1.0\r\nHost: %s:%s\r\nConnection: close\r\n' "$method" "$path" "$host" "$port"
  for h in "${headers[@]}"; do printf '%s\r\n' "$h"; done
  if [[ -n $data_file ]]; then
    printf 'Content-Length: %s\r\n\r\n' "$(stat -c %s "$data_file")"
    cat "$data_file"
  elif [[ -n $data ]]; then
    printf 'Content-Length: %s\r\n\r\n%s' "$(printf '%s' "$data" | wc -c)" "$data"
  else
    printf 'Content-Length: 0\r\n\r\n'
  fi
} >&3

IFS= read -r status <&3
status=${status%$'\r'}
while IFS= read -r line <&3; do
  [[ -z ${line%$'\r'} ]] && break
done
cat <&3
code=$(cut -d ' ' -f 2 <<< "$status")
if [[ $code != 2?? ]]; then
  echo "http: $method $path: $status" >&2
  exit 1
fi
