"""SMTP peer for the tests, on aiosmtpd.

Options: --out DIR (where results go), --cert/--key (offer STARTTLS), --user/--password (accepted
login), --auth-in-clear (offer AUTH before TLS too), --cram (also offer CRAM-MD5), --silent-after-data
(take the whole message, then never answer: the connection stays open and silent).
Results: DIR/auth.log gets one line per AUTH command ("<mechanism> tls" or "<mechanism> clear");
each accepted message is written as DIR/message.eml and DIR/message.json (envelope, whether TLS was
on, and every MIME part decoded by Python's own e-mail parser).
"""
import argparse
import warnings
import asyncio
import base64
import email
import email.policy
import hmac
import json
import os
import ssl

from aiosmtpd.smtp import MISSING, SMTP, AuthResult, LoginPassword

warnings.simplefilter("ignore")

parser = argparse.ArgumentParser()
parser.add_argument("--out", required=True)
parser.add_argument("--cert")
parser.add_argument("--key")
parser.add_argument("--user", default="")
parser.add_argument("--password", default="")
parser.add_argument("--auth-in-clear", action="store_true")
parser.add_argument("--cram", action="store_true")
parser.add_argument("--silent-after-data", action="store_true")
args = parser.parse_args()


def write_log(line):
    with open(os.path.join(args.out, "auth.log"), "a") as f:
        f.write(line + "\n")


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword)
          and auth_data.login.decode() == args.user
          and auth_data.password.decode() == args.password)
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


class Handler:
    async def handle_AUTH(self, server, session, envelope, auth_args):
        write_log(f"{auth_args[0]} {'tls' if server._tls_protocol else 'clear'}")
        return MISSING

    async def handle_DATA(self, server, session, envelope):
        if args.silent_after_data:
            with open(os.path.join(args.out, "silent.log"), "a") as f:
                f.write("message taken\n")
            await asyncio.Event().wait()
        raw = envelope.original_content
        with open(os.path.join(args.out, "message.eml"), "wb") as f:
            f.write(raw)
        message = email.message_from_bytes(raw, policy=email.policy.default)
        parts = []
        for part in message.walk():
            if part.is_multipart():
                continue
            parts.append({
                "content_type": part.get_content_type(),
                "charset": part.get_content_charset() or "",
                "content_id": part.get("Content-ID", ""),
                "disposition": part.get_content_disposition() or "",
                "filename": part.get_filename() or "",
                "payload": base64.b64encode(part.get_payload(decode=True)).decode(),
            })
        result = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
            "login": session.auth_data.login.decode() if isinstance(session.auth_data, LoginPassword) else "",
            "from": str(message["From"]),
            "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "content_type": message.get_content_type(),
            "parts": parts,
        }
        with open(os.path.join(args.out, "message.json"), "w", encoding="utf-8") as f:
            json.dump(result, f)
        return "250 OK"

    async def auth_CRAM__MD5(self, server, auth_args):
        challenge = b"<1896.697170952@oficinex.test>"
        answer = await server.challenge_auth(challenge)
        if answer is MISSING:
            return AuthResult(success=False, handled=False)
        user, _, digest = answer.partition(b" ")
        expected = hmac.new(args.password.encode(), challenge, "md5").hexdigest().encode()
        ok = user.decode() == args.user and hmac.compare_digest(digest, expected)
        return AuthResult(success=ok, handled=False, auth_data=LoginPassword(user, b""))


handler = Handler()
if not args.cram:
    del Handler.auth_CRAM__MD5

tls_context = None
if args.cert:
    tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls_context.load_cert_chain(args.cert, args.key)


async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, hostname="oficinex.test", tls_context=tls_context,
                     authenticator=authenticator, auth_require_tls=not args.auth_in_clear,
                     timeout=30, loop=loop),
        "127.0.0.1", 0)
    print("READY", server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


asyncio.run(main())
